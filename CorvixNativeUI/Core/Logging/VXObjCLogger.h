#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The older logging interface: the level is a plain integer, category and details may be absent.
using VXObjCLogLevel = std::int64_t;

class VXObjCLogger {
 public:
  virtual ~VXObjCLogger() = default;
  virtual void logMessage(const std::string& message, VXObjCLogLevel level, const std::optional<std::string>& category,
                          const std::optional<std::string>& details) = 0;
};
