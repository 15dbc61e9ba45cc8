#include "CorvixNativeUI/Core/Logging/VXLogger.h"

#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXLogger", .selectors = {"logWithMessage:level:category:details:"}}};
const objc::AdapterRegistration<VXLogger, VXLoggerForeignAdapter> adapter{"VXLogger"};

const objc::Selector& logSelector() {
  static const objc::Selector s("logWithMessage:level:category:details:");
  return s;
}

}  // namespace

std::string VXLogger::textFormattedForConsoleOutput(const std::string& message, VXLogLevel level,
                                                    const objc::Ref<VXLogCategory>& category,
                                                    const std::string& details, bool useLogLevelSymbols) {
  std::string line;
  if (useLogLevelSymbols) line += symbol(level);
  line += string(level);
  line += " - ";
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
  return {"logWithMessage:level:category:details:",
          [](const objc::Ref<VXLogger>& self, const std::string& message, std::int64_t level,
             const objc::Ref<VXLogCategory>& category, const std::optional<std::string>& details) {
            self->log(message, VXLogLevelOrVerbose(level), category, details.value_or(""));
          }};
}

void VXLoggerForeignAdapter::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                                 const std::string& details) {
  objc::send(foreign().self(), logSelector(), message, rawValue(level), category, details);
}
