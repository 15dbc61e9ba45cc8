/*
 * Checks the conversions between reference-date seconds, Unix seconds and system clock time
 * points, and the ordering of dates.
 */
#include "Platform/Base/Date.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(DateTests, CountsFromTheReferenceDate) {
  EXPECT_DOUBLE_EQ(Date::fromUnixTime(978307200).timeIntervalSinceReferenceDate(), 0);
  EXPECT_DOUBLE_EQ(Date(-1.5).timeIntervalSince1970(), 978307198.5);
  const Date date(123456.25);
  // The tolerance leaves room for rounding to the clock's ticks on the way through the time point.
  EXPECT_NEAR(Date::fromTimePoint(date.timePoint()).timeIntervalSinceReferenceDate(), 123456.25, 1e-6);
  EXPECT_LT(Date(1), Date(2));
  EXPECT_GT(Date::now().timeIntervalSinceReferenceDate(), 7e8);  // after 2023
}

}  // namespace
}  // namespace ns
