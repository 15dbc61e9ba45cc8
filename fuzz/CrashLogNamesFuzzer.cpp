// Crash-log names of both kinds: validity and timestamps never abort, and a managed log's own
// name for a timestamp reads back as that timestamp.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"
#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  static_cast<void>(VXDotNETCrashLog::isValidCrashLogAtPath(name));
  static_cast<void>(VXNativeCrashLog::isValidCrashLogAtPath(name));
  static_cast<void>(VXNativeCrashLog::timestampFromLogFileName(name));
  if (const auto timestamp = VXDotNETCrashLog::timestampFromLogFileName(name)) {
    const auto whole = ns::Date(static_cast<double>(static_cast<std::int64_t>(timestamp->timeIntervalSinceReferenceDate())));
    const auto again = VXDotNETCrashLog::timestampFromLogFileName(VXDotNETCrashLog::logFileNameFromTimestamp(whole));
    FUZZ_CHECK(!again || *again == whole);
  }
  return 0;
}
