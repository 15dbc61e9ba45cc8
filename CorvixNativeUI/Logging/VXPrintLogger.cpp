/*
 * Makes the logger known to the runtime and writes its messages to standard output. Each log call
 * builds the whole line first, then writes and flushes it.
 */
#include "CorvixNativeUI/Logging/VXPrintLogger.h"

#include <cstdio>

namespace {

const objc::ClassRegistration registration{{
    .name = "VXPrintLogger",
    .alloc = objc::allocate<VXPrintLogger>,
    .protocols = {"VXLogger"},
    .instanceMethods =
        {
            {"useLogLevelSymbols", &VXPrintLogger::useLogLevelSymbols},
            {"setUseLogLevelSymbols:", &VXPrintLogger::setUseLogLevelSymbols},
            VXLogger::logMethod(),
        },
}};

}  // namespace

const objc::Class& VXPrintLogger::objcClass() const { return registration.cls(); }

void VXPrintLogger::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                        const std::string& details) {
  // One write of line and line feed, so lines of concurrent callers do not interleave.
  const std::string line =
      textFormattedForConsoleOutput(message, level, category, details, useLogLevelSymbols()) + "\n";
  // The explicit length writes the text in full even if it contains a zero byte.
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Output to a pipe or file is normally buffered, so without the flush lines could appear late or
  // be lost in a crash.
  std::fflush(stdout);
}
