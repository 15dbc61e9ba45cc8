/*
 * Converts between dates and Gregorian fields or text by way of ICU, and reads strict integers.
 * Each conversion gets a new calendar from calendar(), which sets the time zone and strictness,
 * and fromICU turns ICU's milliseconds back into seconds. ICU reports failure through status codes
 * and parse positions, so the conversions check these and return nothing, or all zeros from
 * gregorianComponents.
 */
#include "CorvixNativeUI/Crashes/CrashLogDates.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <charconv>
#include <limits>
#include <memory>

namespace crashlog {

namespace {

constexpr double millisecondsPerSecond = 1000.0;

std::unique_ptr<icu::GregorianCalendar> calendar() {
  UErrorCode status = U_ZERO_ERROR;
  auto gregorian =
      std::make_unique<icu::GregorianCalendar>(icu::TimeZone::detectHostTimeZone(), icu::Locale("en_US_POSIX"), status);
  if (U_FAILURE(status)) return nullptr;
  // A lenient calendar would roll 31 February over into March instead of failing.
  gregorian->setLenient(false);
  return gregorian;
}

ns::Date fromICU(UDate milliseconds) { return ns::Date::fromUnixTime(milliseconds / millisecondsPerSecond); }

}  // namespace

DateTime gregorianComponents(ns::Date date) {
  const auto gregorian = calendar();
  if (!gregorian) return {};
  UErrorCode status = U_ZERO_ERROR;
  gregorian->setTime(date.timeIntervalSince1970() * millisecondsPerSecond, status);
  DateTime parts;
  // The extended year needs no era beside it: 1 BC is 0 and earlier years are negative.
  parts.year = gregorian->get(UCAL_EXTENDED_YEAR, status);
  // ICU counts months from 0, so January comes back as 0 and is returned as 1.
  parts.month = gregorian->get(UCAL_MONTH, status) + 1;
  parts.day = gregorian->get(UCAL_DATE, status);
  parts.hour = gregorian->get(UCAL_HOUR_OF_DAY, status);
  parts.minute = gregorian->get(UCAL_MINUTE, status);
  parts.second = gregorian->get(UCAL_SECOND, status);
  // ICU calls do nothing once the status holds a failure, so one check at the end covers all of
  // the calls above.
  return U_SUCCESS(status) ? parts : DateTime{};
}

std::optional<ns::Date> gregorianDate(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                      std::int64_t minute, std::int64_t second) {
  // ICU fields are 32 bits wide, so a larger number would be cut down by the casts below to a
  // different one: 4294967297 would become 1.
  for (const std::int64_t n : {year, month, day, hour, minute, second})
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  if (year < 1) return std::nullopt;
  const auto gregorian = calendar();
  if (!gregorian) return std::nullopt;
  // A new calendar holds the current time. Clearing it keeps leftovers, such as the milliseconds
  // of now, out of the result.
  gregorian->clear();
  gregorian->set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(year));
  gregorian->set(UCAL_MONTH, static_cast<std::int32_t>(month - 1));
  gregorian->set(UCAL_DATE, static_cast<std::int32_t>(day));
  gregorian->set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(hour));
  gregorian->set(UCAL_MINUTE, static_cast<std::int32_t>(minute));
  gregorian->set(UCAL_SECOND, static_cast<std::int32_t>(second));
  UErrorCode status = U_ZERO_ERROR;
  // Setting a field checks nothing; impossible combinations come to light here, when the time is
  // computed.
  const UDate milliseconds = gregorian->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return fromICU(milliseconds);
}

std::optional<ns::Date> dateWithPattern(std::string_view text, const char* pattern) {
  auto gregorian = calendar();
  if (!gregorian) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString(pattern, -1, US_INV), icu::Locale("en_US_POSIX"), status);
  if (U_FAILURE(status)) return std::nullopt;
  // The format takes ownership of the calendar, hence the release, and takes its time zone from
  // it.
  format.adoptCalendar(gregorian.release());
  format.setLenient(false);
  const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  icu::ParsePosition position(0);
  const UDate milliseconds = format.parse(unicode, position);
  // A parse may succeed and stop early, so the position must also have reached the end: trailing
  // characters make the text invalid.
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
  return fromICU(milliseconds);
}

std::optional<std::int64_t> strictInteger(std::string_view text) {
  // from_chars takes a minus but no plus, so the plus is removed by hand. "+-5" must then be
  // refused, or it would be read as -5.
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // A number beyond 64 bits sets the error, while a stray character, as in "12a", leaves the end
  // short of the text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace crashlog
