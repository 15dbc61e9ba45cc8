// The composite format of localized texts: the first line of the input is the format, each
// further line an argument. Filling never aborts nor reads past the arguments, and a format
// without a percent sign comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Core/Localization/ObjectPlaceholderFormat.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto end = input.find('\n');
  const std::string_view format = input.substr(0, end);
  std::vector<std::string> arguments;
  for (auto rest = end == std::string_view::npos ? std::string_view() : input.substr(end + 1); !rest.empty();) {
    const auto next = rest.find('\n');
    arguments.emplace_back(rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  const std::string filled = fillObjectPlaceholders(format, arguments);
  if (format.find('%') == std::string_view::npos) FUZZ_CHECK(filled == format);
  return 0;
}
