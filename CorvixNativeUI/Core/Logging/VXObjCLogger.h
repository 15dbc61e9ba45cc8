#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Protocol.h"

// The older logging interface: the level is a plain integer, category and details may be absent.
using VXObjCLogLevel = std::int64_t;

#define VX_OBJC_LOGGER_PROTOCOL(X, C)                                                                    \
  X(C, void, logMessage, "logMessage:level:category:details:", , const std::string&, VXObjCLogLevel,     \
    const std::optional<std::string>&, const std::optional<std::string>&)

class VXObjCLogger {
 public:
  virtual ~VXObjCLogger() = default;
  OBJC_PROTOCOL_MEMBERS(VX_OBJC_LOGGER_PROTOCOL)
};
