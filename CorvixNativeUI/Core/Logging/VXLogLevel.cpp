/*
 * Turns numbers into log levels and levels into their text and symbol, using one table indexed by
 * the level's number.
 */
#include "CorvixNativeUI/Core/Logging/VXLogLevel.h"

#include <array>

namespace {

struct LevelText {
  std::string_view string;
  std::string_view symbol;
};

// The order must follow the enum's values: warning is 2 and reads the third row. The table's size
// also sets the upper limit in makeVXLogLevel.
constexpr std::array<LevelText, 6> texts{{
    {"Activity", "=i= "},
    {"Information", "=i= "},
    {"Warning", "=!= "},
    {"Error", "=x= "},
    {"Debug", "=o= "},
    {"Verbose", "=o= "},
}};

}  // namespace

std::optional<VXLogLevel> makeVXLogLevel(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue >= static_cast<std::int64_t>(texts.size())) return std::nullopt;
  return static_cast<VXLogLevel>(rawValue);
}

VXLogLevel VXLogLevelOrVerbose(std::int64_t rawValue) { return makeVXLogLevel(rawValue).value_or(VXLogLevel::verbose); }

std::string_view string(VXLogLevel level) { return texts[static_cast<std::size_t>(rawValue(level))].string; }

std::string_view symbol(VXLogLevel level) { return texts[static_cast<std::size_t>(rawValue(level))].symbol; }
