#pragma once

#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixNativeUI/Core/Logging/VXLogLevel.h"
#include "Platform/ObjC/Protocol.h"

#define VX_LOGGER_PROTOCOL(X, C)                                                                          \
  X(C, void, log, "logWithMessage:level:category:details:", , const std::string&, VXLogLevel,              \
    const objc::Ref<VXLogCategory>&, const std::string&)

// The one logging contract: native loggers and the managed program's logger implement it.
class VXLogger {
 public:
  virtual ~VXLogger() = default;
  OBJC_PROTOCOL_MEMBERS(VX_LOGGER_PROTOCOL)

  // The console line: optional symbol, level, " - ", category, " - ", message, and the details part.
  static std::string textFormattedForConsoleOutput(const std::string& message, VXLogLevel level,
                                                   const objc::Ref<VXLogCategory>& category,
                                                   const std::string& details, bool useLogLevelSymbols);

  // The registration of logWithMessage:level:category:details: shared by the native loggers; a
  // level outside 0 to 5 is logged as Verbose and absent details as none, so it is written here
  // rather than derived from the protocol.
  static objc::MethodDef logMethod();
};

OBJC_FOREIGN_ADAPTER(VXLogger, VX_LOGGER_PROTOCOL)
