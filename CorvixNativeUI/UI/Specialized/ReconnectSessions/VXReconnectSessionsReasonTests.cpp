/*
 * Checks the conversion between reasons and their numbers in both directions, and that numbers
 * outside 0 and 1 yield nothing.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsReason.h"

#include <gtest/gtest.h>

namespace {

TEST(VXReconnectSessionsReasonTests, OnlyZeroAndOneAreReasons) {
  ASSERT_EQ(makeVXReconnectSessionsReason(0), VXReconnectSessionsReason::systemSleep);
  ASSERT_EQ(makeVXReconnectSessionsReason(1), VXReconnectSessionsReason::applicationQuit);
  EXPECT_EQ(rawValue(*makeVXReconnectSessionsReason(0)), 0);
  EXPECT_EQ(rawValue(*makeVXReconnectSessionsReason(1)), 1);
  // 2 and -1 sit just outside the range; the other two are the ends of the 64-bit type.
  for (const std::int64_t other : {std::int64_t(2), std::int64_t(-1), INT64_MAX, INT64_MIN})
    EXPECT_EQ(makeVXReconnectSessionsReason(other), std::nullopt) << other;
}

}  // namespace
