#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Protocol.h"

// The managed program's log, lent to the log viewer: its entries (an array of VXLogEntry), where
// its file lies, and clearing it. The viewer never reads `enabled` or `logLevel`.
#define VX_LOG_STORE_PROTOCOL(X, C)                                                  \
  X(C, bool, enabled, "enabled", const)                                              \
  X(C, objc::Value, logEntries, "logEntriesWithError:", , ns::ErrorRef&)             \
  X(C, std::int64_t, logLevel, "logLevel", const)                                    \
  X(C, std::optional<std::string>, logFileName, "logFileName", const)                \
  X(C, std::optional<std::string>, logFilePath, "logFilePath", const)                \
  X(C, bool, clear, "clearWithError:", , ns::ErrorRef&)

class VXLogStore {
 public:
  virtual ~VXLogStore() = default;
  OBJC_PROTOCOL_MEMBERS(VX_LOG_STORE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXLogStore, VX_LOG_STORE_PROTOCOL)
