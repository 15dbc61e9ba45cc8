/*
 * Turns calls of the older logging interface into calls on the one VXLogger the adapter holds.
 * That logger must be set, by constructor or initWithLogger, before the first message, because
 * logMessage dereferences it.
 */
#include "CorvixNativeUI/Core/Logging/VXObjCLoggerAdapter.h"

#include "Platform/Base/Fatal.h"

VX_CLASS(VXObjCLoggerAdapter,
         .protocols = {"VXObjCLogger"},
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithLogger:", &VXObjCLoggerAdapter::initWithLogger},
              {"logger", &VXObjCLoggerAdapter::logger},
              {"logMessage:level:category:details:", &VXObjCLoggerAdapter::logMessage},
          });

void VXObjCLoggerAdapter::initWithLogger(objc::Ref<VXLogger> logger) {
  if (!logger) ns::fatal("VXObjCLoggerAdapter: initWithLogger: needs a logger");
  logger_ = std::move(logger);
}

void VXObjCLoggerAdapter::logMessage(const std::string& message, VXObjCLogLevel level,
                                     const std::optional<std::string>& category,
                                     const std::optional<std::string>& details) {
  // An empty category counts as absent. The const reference keeps a freshly made category alive
  // until the function ends.
  const auto& logCategory =
      category && !category->empty() ? VXLogCategory::make(*category) : VXLogCategory::application();
  // Absent details become an empty string, since VXLogger's log takes a plain one.
  logger_->log(message, VXLogLevelOrVerbose(level), logCategory, details.value_or(""));
}
