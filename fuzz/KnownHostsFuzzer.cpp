// The known-hosts tool: any bytes parse as lookup output without an abort, and an entry it would
// write is always exactly one line of three fields that no marker, hash or comment starts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Desktop/System/VXSSHKeygen.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parsed = VXSSHKeygen::parsedLookupOutput(input);
  if (parsed->host()) FUZZ_CHECK(parsed->host()->find_first_of(" \n") == std::string::npos);

  // Host, key type and key, separated by NUL bytes.
  const auto first = input.find('\0');
  const auto second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string host(input.substr(0, first));
  const std::string type(input.substr(first + 1, second - first - 1));
  const std::string key(input.substr(second + 1));
  if (VXSSHKeygen::refusalOfEntry(host, type, key)) return 0;
  const std::string line = VXSSHKeygen::hostForSSHKeygen(host, 2222) + " " + type + " " + key;
  FUZZ_CHECK(std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
  FUZZ_CHECK(std::ranges::count(line, ' ') == 2);
  FUZZ_CHECK(!line.starts_with('@') && !line.starts_with('|') && !line.starts_with('#'));
  return 0;
}
