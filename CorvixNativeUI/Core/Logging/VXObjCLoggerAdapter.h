#pragma once

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Core/Logging/VXObjCLogger.h"

// Serves callers of the older interface: tidies their arguments and forwards to a VXLogger.
class VXObjCLoggerAdapter final : public objc::Object, public VXObjCLogger {
 public:
  VXObjCLoggerAdapter() = default;
  explicit VXObjCLoggerAdapter(objc::Ref<VXLogger> logger) : logger_(std::move(logger)) {}
  static objc::Ref<VXObjCLoggerAdapter> make(objc::Ref<VXLogger> logger) {
    return std::make_shared<VXObjCLoggerAdapter>(std::move(logger));
  }
  OBJC_OBJECT

  const objc::Ref<VXLogger>& logger() const { return logger_; }
  void logMessage(const std::string& message, VXObjCLogLevel level, const std::optional<std::string>& category,
                  const std::optional<std::string>& details) override;

  // The runtime's initWithLogger: on an allocated instance.
  void initWithLogger(objc::Ref<VXLogger> logger);

 private:
  objc::Ref<VXLogger> logger_;
};
