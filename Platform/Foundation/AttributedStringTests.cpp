#include "Platform/Foundation/AttributedString.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(AttributedStringTests, AttributesSplitAndJoinRunsOverUTF16Ranges) {
  const auto text = AttributedString::make("h\u00e9llo \U0001F600!");
  EXPECT_EQ(text->length(), 9u);  // the emoji takes two code units
  text->addAttribute("bold", true, {1, 3});
  text->addAttribute("bold", true, {4, 2});  // touches the first range: one run afterwards
  text->addAttribute("link", "x", {6, 10});  // clipped to the text
  const auto runs = text->attributeRuns();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].range, (Range{0, 1}));
  EXPECT_EQ(runs[1].range, (Range{1, 5}));
  EXPECT_TRUE(runs[1].attributes.contains("bold"));
  EXPECT_EQ(runs[2].range, (Range{6, 3}));
  EXPECT_TRUE(runs[2].attributes.contains("link"));
  EXPECT_TRUE(AttributedString::make("")->attributeRuns().empty());
}

}  // namespace
}  // namespace ns
