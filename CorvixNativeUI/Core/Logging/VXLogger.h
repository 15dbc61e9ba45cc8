#pragma once

#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixNativeUI/Core/Logging/VXLogLevel.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"

// The one logging contract: native loggers and the managed program's logger implement it.
class VXLogger {
 public:
  virtual ~VXLogger() = default;
  virtual void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                   const std::string& details) = 0;

  // The console line: optional symbol, level, " - ", category, " - ", message, and the details part.
  static std::string textFormattedForConsoleOutput(const std::string& message, VXLogLevel level,
                                                   const objc::Ref<VXLogCategory>& category,
                                                   const std::string& details, bool useLogLevelSymbols);

  // The registration of logWithMessage:level:category:details: shared by the native loggers; a
  // level outside 0 to 5 is logged as Verbose.
  static objc::MethodDef logMethod();
};

// A logger implemented by the managed program, called through the interface.
class VXLoggerForeignAdapter final : public VXLogger, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
           const std::string& details) override;
};
