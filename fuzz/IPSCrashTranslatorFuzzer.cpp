// JSON crash reports: any text translates without an abort, and the layout's fixed parts are there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Crashes/VXIPSCrashTranslator.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = VXIPSCrashTranslator::convert(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(text.starts_with("Incident Identifier: "));
  FUZZ_CHECK(text.find("\nBinary Images:\n") != std::string::npos);
  return 0;
}
