// The relaunch helper's process identifier and wait limit: reading never aborts, a number read
// prints back to the text its digits came from, and the limit is always positive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "hvrelaunch/Relauncher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto pid = hvrelaunch::parseProcessIdentifier(text);
  if (pid != 0 && pid != INT64_MAX && pid != INT64_MIN) {
    const auto digits = std::to_string(pid < 0 ? -pid : pid);
    FUZZ_CHECK(text.find(digits) != std::string::npos);
    FUZZ_CHECK(hvrelaunch::parseProcessIdentifier(std::to_string(pid)) == pid);
  }
  FUZZ_CHECK(hvrelaunch::waitLimit(text.c_str()).count() > 0);
  return 0;
}
