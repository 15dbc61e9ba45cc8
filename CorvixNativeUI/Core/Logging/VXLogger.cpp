/*
 * Builds the console line and registers the logging selector and protocol.
 */
#include "CorvixNativeUI/Core/Logging/VXLogger.h"

std::string VXLogger::textFormattedForConsoleOutput(const std::string& message, VXLogLevel level,
                                                    const objc::Ref<VXLogCategory>& category,
                                                    const std::string& details, bool useLogLevelSymbols) {
  std::string line;
  if (useLogLevelSymbols) line += symbol(level);
  line += string(level);
  line += " - ";
  // A null category leaves its place empty but keeps both separators, as in "Error -  - M".
  if (category) line += category->description();
  line += " - ";
  line += message;
  if (!details.empty()) {
    line += " - Details:\n ";
    line += details;
  }
  return line;
}

objc::MethodDef VXLogger::logMethod() {
  // The level arrives as a plain integer and the details as an optional, so a number such as 42 or
  // nil details can be replaced before the virtual log sees them.
  return {"logWithMessage:level:category:details:",
          [](const objc::Ref<VXLogger>& self, const std::string& message, std::int64_t level,
             const objc::Ref<VXLogCategory>& category, const std::optional<std::string>& details) {
            self->log(message, VXLogLevelOrVerbose(level), category, details.value_or(""));
          }};
}

OBJC_PROTOCOL(VXLogger, VX_LOGGER_PROTOCOL, objc::ForeignAnswers);
