/*
 * Formats each message into one console line, hands it to the subclass's write, and lists the
 * selectors that such loggers share.
 */
#include "CorvixNativeUI/Core/Logging/VXConsoleLineLogger.h"

void VXConsoleLineLogger::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                              const std::string& details) {
  // The symbols switch is read afresh for each message, so a change applies from the next line on.
  write(textFormattedForConsoleOutput(message, level, category, details, useLogLevelSymbols()));
}

std::vector<objc::MethodDef> VXConsoleLineLogger::instanceMethods() {
  return {
      {"useLogLevelSymbols", &VXConsoleLineLogger::useLogLevelSymbols},
      {"setUseLogLevelSymbols:", &VXConsoleLineLogger::setUseLogLevelSymbols},
      VXLogger::logMethod(),
  };
}
