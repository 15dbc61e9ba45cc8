/*
 * Checks a selection of raw keys against their levels, covering both ends of the integer range and
 * the keys -1 and 21, which lie just outside the valid ones and give 0.
 */
#include "Platform/CoreGraphics/WindowLevel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowLevelTests, KeysGiveTheSystemsLevels) {
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t key;
    std::int32_t level;
  } cases[] = {
      {14, max - 16}, {19, max - 17}, {0, std::numeric_limits<std::int32_t>::min()}, {4, 0}, {5, 3}, {10, 8},
      {9, 25},        {13, 1000},     {-1, 0},                                        {21, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ns::CGWindowLevelForKey(c.key), c.level) << "key " << c.key;
}

}  // namespace
