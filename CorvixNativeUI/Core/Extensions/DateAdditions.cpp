/*
 * Formats a date as a short month and year for a locale, and builds dates from calendar
 * components, both through ICU. Formatting asks ICU for the locale's own pattern and, when the
 * month must come first, reuses only the separator found in that text. The NSDate methods
 * registered here forward to the formatting function; the date builders are plain functions only.
 */
#include "CorvixNativeUI/Core/Extensions/DateAdditions.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

#include "Platform/ObjC/Registration.h"

namespace {

// Without an identifier, ICU's default locale is used.
icu::Locale localeOf(const std::optional<std::string>& identifier) {
  return identifier ? icu::Locale::createCanonical(identifier->c_str()) : icu::Locale::getDefault();
}

// ICU counts milliseconds since 1970, while ns::Date gives seconds.
constexpr UDate toUDate(const ns::Date& date) { return date.timeIntervalSince1970() * 1000.0; }

std::string format(const icu::UnicodeString& pattern, const icu::Locale& locale, const ns::Date& date) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat formatter(pattern, locale, status);
  // A pattern or locale that ICU rejects yields empty text, not an error.
  if (U_FAILURE(status)) return "";
  icu::UnicodeString text;
  formatter.format(toUDate(date), text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

const objc::CategoryRegistration category{{
    .className = "NSDate",
    .instanceMethods =
        {
            {"vx_localizedMonthYearString", [](const ns::Date& self) { return vx_localizedMonthYearString(self); }},
            {"vx_localizedMonthYearStringWithLocale:",
             [](const ns::Date& self, const std::optional<std::string>& locale) {
               return vx_localizedMonthYearString(self, locale);
             }},
            {"vx_localizedMonthYearStringWithLocale:monthAlwaysFirst:",
             [](const ns::Date& self, const std::optional<std::string>& locale, bool monthAlwaysFirst) {
               return vx_localizedMonthYearString(self, locale, monthAlwaysFirst);
             }},
        },
}};

}  // namespace

std::string vx_localizedMonthYearString(const ns::Date& date, const std::optional<std::string>& locale,
                                        bool monthAlwaysFirst) {
  const icu::Locale icuLocale = localeOf(locale);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icuLocale, status));
  // The calendar year ("yy"): the week-based year would show the next year for some late-December dates.
  const icu::UnicodeString pattern = U_SUCCESS(status) ? generator->getBestPattern("MMyy", status) : "MM/yy";
  // The status is tested again because getBestPattern can fail too; either failure falls back to
  // "MM/yy".
  const std::string localized = format(U_SUCCESS(status) ? pattern : icu::UnicodeString("MM/yy"), icuLocale, date);
  if (!monthAlwaysFirst) return localized;

  std::string separator = "/";
  // The first match wins, and "/" stays when none occurs. For sv_SE, "26-03" contains "-", so the
  // pattern becomes "MM-yy" and the text "03-26".
  for (const char* candidate : {"/", ".", "-"}) {
    if (localized.find(candidate) != std::string::npos) {
      separator = candidate;
      break;
    }
  }
  return format(icu::UnicodeString::fromUTF8("MM" + separator + "yy"), icuLocale, date);
}

std::optional<ns::Date> vx_date(int year, int month, int day) { return vx_date(year, month, day, 0, 0, 0); }

std::optional<ns::Date> vx_date(int year, int month, int day, int hour, int minute, int second) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
  if (U_FAILURE(status)) return std::nullopt;
  // In lenient mode 29 February 2025 would roll over to 1 March instead of failing.
  calendar->setLenient(false);
  // A new calendar holds the current time; without clearing, its milliseconds would survive, as
  // set does not touch them.
  calendar->clear();
  // ICU months start at 0, so March is passed as 2.
  calendar->set(year, month - 1, day, hour, minute, second);
  // The fields are validated here, not in set, so this status decides whether the components were
  // possible.
  const UDate millis = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return ns::Date::fromUnixTime(millis / 1000.0);
}
