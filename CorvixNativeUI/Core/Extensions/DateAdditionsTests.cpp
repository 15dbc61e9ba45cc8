/*
 * Checks the date builders and the month-year text: impossible components are refused, the short
 * builder means midnight, and the text follows the locale. Dates are built and formatted in the
 * same default time zone, so the expected texts hold in whichever zone the tests run. The selector
 * tests compare against the free functions, which shows that the registration passes its arguments
 * through.
 */
#include "CorvixNativeUI/Core/Extensions/DateAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(DateAdditionsTests, ImpossibleComponentsGiveNoDate) {
  EXPECT_FALSE(vx_date(2025, 13, 1));
  EXPECT_FALSE(vx_date(2025, 1, 0));
  EXPECT_FALSE(vx_date(2025, 2, 29));
  EXPECT_FALSE(vx_date(2025, 1, 1, 24, 0, 0));
  // The same day that fails in 2025 exists in the leap year 2024, so the check is not simply
  // refusing 29 February.
  EXPECT_TRUE(vx_date(2024, 2, 29));
}

TEST(DateAdditionsTests, TheShortFormIsMidnightOfTheDay) {
  const auto day = vx_date(2026, 3, 14);
  const auto midnight = vx_date(2026, 3, 14, 0, 0, 0);
  ASSERT_TRUE(day && midnight);
  EXPECT_EQ(*day, *midnight);
  // One hour, two minutes and three seconds: 3600 + 120 + 3 = 3723.
  EXPECT_DOUBLE_EQ(vx_date(2026, 3, 14, 1, 2, 3)->timeIntervalSinceReferenceDate() - day->timeIntervalSinceReferenceDate(),
                   3723.0);
}

TEST(DateAdditionsTests, MonthAndYearFollowTheLocaleOrForceTheMonthFirst) {
  const ns::Date march = *vx_date(2026, 3, 14, 12, 0, 0);
  const struct {
    const char* locale;
    bool monthFirst;
    const char* expected;
  } cases[] = {
      {"en_US", false, "03/26"},
      {"de_DE", false, "03.26"},
      {"de_DE", true, "03.26"},
      {"sv_SE", false, "26-03"},  // the year comes first in this locale
      {"sv_SE", true, "03-26"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx_localizedMonthYearString(march, c.locale, c.monthFirst), c.expected) << c.locale << c.monthFirst;
}

TEST(DateAdditionsTests, LateDecemberShowsItsOwnCalendarYear) {
  // 30 December 2024 lies in week 1 of 2025; the text must still say 24.
  const ns::Date date = *vx_date(2024, 12, 30, 12, 0, 0);
  EXPECT_EQ(vx_localizedMonthYearString(date, "en_US"), "12/24");
  EXPECT_EQ(vx_localizedMonthYearString(date, "en_US", true), "12/24");
}

TEST(DateAdditionsTests, SelectorFormsGiveTheSameText) {
  const ns::Date date = *vx_date(2026, 7, 1, 12, 0, 0);
  EXPECT_EQ(objc::send<std::string>(objc::Value(date), "vx_localizedMonthYearStringWithLocale:", "en_US"),
            vx_localizedMonthYearString(date, "en_US"));
  EXPECT_EQ(objc::send<std::string>(objc::Value(date), "vx_localizedMonthYearStringWithLocale:monthAlwaysFirst:", "sv_SE", true),
            vx_localizedMonthYearString(date, "sv_SE", true));
  // This form uses the current locale, so the expected text is computed rather than written out.
  EXPECT_EQ(objc::send<std::string>(objc::Value(date), "vx_localizedMonthYearString"), vx_localizedMonthYearString(date));
}

}  // namespace
