#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Platform/Base/Date.h"

// Dates of crash-log names: always the Gregorian calendar, in the current time zone (read anew
// on each call, so a changed TZ counts), whatever calendar or locale the user has chosen.
namespace crashlog {

struct DateTime {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

DateTime gregorianComponents(ns::Date date);
// Nothing when the numbers are no date and time of that calendar (31 February, hour 24).
std::optional<ns::Date> gregorianDate(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                                      std::int64_t minute = 0, std::int64_t second = 0);
// The text as a whole read with the pattern, not leniently, in the POSIX locale.
std::optional<ns::Date> dateWithPattern(std::string_view text, const char* pattern);
// A whole decimal integer: an optional sign, then digits only.
std::optional<std::int64_t> strictInteger(std::string_view text);

}  // namespace crashlog
