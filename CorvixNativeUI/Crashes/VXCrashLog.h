#pragma once

#include <optional>
#include <string>

#include "Platform/Base/Date.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

// One crash-log file of either kind: when the crash happened, where its file is, its text read on
// first use, and its deletion to the Trash.
#define VX_CRASH_LOG_PROTOCOL(X, C)                                                  \
  X(C, std::optional<ns::Date>, timestamp, "timestamp", const)                       \
  X(C, std::optional<std::string>, logFilePath, "logFilePath", const)                \
  X(C, std::optional<std::string>, logFileName, "logFileName", const)                \
  X(C, std::optional<std::string>, logContent, "logContent", )                       \
  X(C, bool, isDeletable, "isDeletable", const)                                      \
  X(C, bool, deleteWithError, "deleteWithError:", , ns::ErrorRef&)

class VXCrashLog {
 public:
  virtual ~VXCrashLog() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CRASH_LOG_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCrashLog, VX_CRASH_LOG_PROTOCOL)
