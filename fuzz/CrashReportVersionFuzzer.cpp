// The version rules on a report's text never abort; a found classic version is never longer than the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static_cast<void>(crashlog::versionsFromIPSReport(text));
  if (const auto classic = crashlog::versionsFromClassicReport(text)) {
    FUZZ_CHECK(classic->appVersion && classic->appVersion->size() <= text.size());
    FUZZ_CHECK(!classic->shortAppVersion || classic->shortAppVersion->size() <= text.size());
  }
  return 0;
}
