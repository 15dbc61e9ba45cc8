#pragma once

#include <optional>
#include <string>

#include "Platform/Base/Date.h"

// A two-digit month and two-digit year in the locale's order and separator ("12/26" in en_US), or
// with the month forced first. No locale means the current one.
std::string vx_localizedMonthYearString(const ns::Date& date, const std::optional<std::string>& locale = std::nullopt,
                                        bool monthAlwaysFirst = false);

// The date of these components in the current calendar and time zone; nothing for impossible ones
// (month 13, day 0, 29 February of a common year, hour 24, …).
std::optional<ns::Date> vx_date(int year, int month, int day);
std::optional<ns::Date> vx_date(int year, int month, int day, int hour, int minute, int second);
