/*
 * Pins the edges of number conversion: the limits of 64-bit integers, the 2^53 limit of doubles,
 * fractions, values that are not finite and values that are no numbers. An empty expected value
 * means the conversion is refused.
 */
#include "Platform/Foundation/NumberBridging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using objc::Value;

TEST(NumberBridgingTests, IntegersConvertOnlyWhenExact) {
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  // The rows at 2^63 come as an unsigned integer and as a real, because each kind has its own
  // range check; -2^63 is the lowest integer and still converts.
  const struct {
    Value value;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {Value(3), 3},
      {Value(3.0), 3},
      {Value(3.5), std::nullopt},
      {Value(-0.0), 0},
      {Value(true), 1},
      {Value(std::uint64_t{1} << 63), std::nullopt},
      {Value(9223372036854775808.0), std::nullopt},
      {Value(-9223372036854775808.0), lowest},
      {Value(std::nan("")), std::nullopt},
      {Value(INFINITY), std::nullopt},
      {Value("3"), std::nullopt},
      {Value(), std::nullopt},
  };
  // The message gives the row's index, counted from 0, to tell which case failed.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ns::exactInteger(cases[i].value, lowest, highest), cases[i].expected) << "case " << i;
  // A range wholly below zero can hold no unsigned number.
  EXPECT_EQ(ns::exactInteger(Value(std::uint64_t{5}), -10, -1), std::nullopt);
  EXPECT_EQ(ns::exactInteger(Value(300), 0, 255), std::nullopt);
}

TEST(NumberBridgingTests, DoublesAndBooleansConvertOnlyWhenExact) {
  EXPECT_EQ(ns::exactDouble(Value(2.5)), 2.5);
  EXPECT_EQ(ns::exactDouble(Value(std::int64_t{1} << 53)), 9007199254740992.0);
  // The first whole number a double cannot hold; it would round to the value of the line above.
  EXPECT_EQ(ns::exactDouble(Value((std::int64_t{1} << 53) + 1)), std::nullopt);
  // 2^64 - 1 rounds up to 2^64, outside the unsigned range, so it is refused before the cast back.
  EXPECT_EQ(ns::exactDouble(Value(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
  EXPECT_EQ(ns::exactDouble(Value("2.5")), std::nullopt);

  EXPECT_EQ(ns::exactBoolean(Value(1)), true);
  EXPECT_EQ(ns::exactBoolean(Value(0.0)), false);
  EXPECT_EQ(ns::exactBoolean(Value(false)), false);
  // A number other than 0 and 1 is refused, not read as true.
  EXPECT_EQ(ns::exactBoolean(Value(2)), std::nullopt);
  EXPECT_EQ(ns::exactBoolean(Value(0.5)), std::nullopt);
  EXPECT_EQ(ns::exactBoolean(Value("1")), std::nullopt);
}

}  // namespace
