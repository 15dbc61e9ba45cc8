#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The closed set of log levels; crosses the runtime interface as its signed integer.
enum class VXLogLevel : std::int64_t {
  activity = 0,
  information = 1,
  warning = 2,
  error = 3,
  debug = 4,
  verbose = 5,
};

// The level of that number; nothing outside 0 to 5.
std::optional<VXLogLevel> makeVXLogLevel(std::int64_t rawValue);
// The level of that number, Verbose for any number outside 0 to 5.
VXLogLevel VXLogLevelOrVerbose(std::int64_t rawValue);

constexpr std::int64_t rawValue(VXLogLevel level) { return static_cast<std::int64_t>(level); }
std::string_view string(VXLogLevel level);
// Four characters: "=i= ", "=!= ", "=x= " or "=o= ".
std::string_view symbol(VXLogLevel level);
