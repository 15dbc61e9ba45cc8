/*
 * Checks the run filter natively and through its selector, including the empty string and
 * neighbouring runs.
 */
#include "CorvixNativeUI/Core/Extensions/AttributedStringAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(AttributedStringAdditionsTests, RangesWithAndWithoutTheAttribute) {
  const auto text = ns::AttributedString::make("0123456789");
  // The link covers characters 2 to 4, which leaves {0, 2} before it and {5, 5} after it for the
  // negated search.
  text->addAttribute("NSLink", "https://example.com", {2, 3});
  EXPECT_EQ(vx_rangesContainingAttribute(*text, "NSLink", false), (std::vector<ns::Range>{{2, 3}}));
  EXPECT_EQ(vx_rangesContainingAttribute(*text, "NSLink", true), (std::vector<ns::Range>{{0, 2}, {5, 5}}));
  // An empty string has no runs, so even the negated search finds nothing.
  EXPECT_TRUE(vx_rangesContainingAttribute(*ns::AttributedString::make(""), "NSLink", true).empty());

  const auto ranges = objc::send<objc::Array>(objc::Value(text), "vx_rangesContainingAttribute:negate:", "NSLink", true);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(objc::send<std::uint64_t>(ranges[1], "location"), 5u);
  EXPECT_EQ(objc::send<std::uint64_t>(ranges[1], "length"), 5u);
}

TEST(AttributedStringAdditionsTests, AdjacentRunsOfDifferentAttributesStaySeparate) {
  // Both runs hold the key, but their values differ, so the text splits at 3 and two ranges come
  // back instead of {0, 6}.
  const auto text = ns::AttributedString::make("abcdef");
  text->addAttribute("NSLink", "a", {0, 3});
  text->addAttribute("NSLink", "b", {3, 3});
  EXPECT_EQ(vx_rangesContainingAttribute(*text, "NSLink", false), (std::vector<ns::Range>{{0, 3}, {3, 3}}));
}

}  // namespace
