/*
 * Checks how attributes split and join runs, how a single attribute is read across those splits,
 * and how ranges are clipped. Ranges count UTF-16 units, and the last part goes through the
 * registered selector instead of the C++ methods.
 */
#include "Platform/Foundation/AttributedString.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(AttributedStringTests, AttributesSplitAndJoinRunsOverUTF16Ranges) {
  // Six units up to and including the space, two for the emoji and one for the exclamation mark.
  // The accented letter is one unit, though it takes two bytes in UTF-8.
  const auto text = AttributedString::make("h\u00e9llo \U0001F600!");
  EXPECT_EQ(text->length(), 9u);  // the emoji takes two code units
  text->addAttribute("bold", true, {1, 3});
  text->addAttribute("bold", true, {4, 2});  // touches the first range: one run afterwards
  text->addAttribute("link", "x", {6, 10});  // clipped to the text
  const auto runs = text->attributeRuns();
  // The runs {0,1}, {1,5} and {6,3} add up to the length of 9.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].range, (Range{0, 1}));
  EXPECT_EQ(runs[1].range, (Range{1, 5}));
  EXPECT_TRUE(runs[1].attributes.contains("bold"));
  EXPECT_EQ(runs[2].range, (Range{6, 3}));
  EXPECT_TRUE(runs[2].attributes.contains("link"));
  EXPECT_TRUE(AttributedString::make("")->attributeRuns().empty());
}

TEST(AttributedStringTests, OneAttributeRunsAsLongAsItsValueStaysTheSame) {
  const auto text = AttributedString::make("abcdefgh");
  text->addAttribute("link", "x", {2, 2});
  text->addAttribute("other", 1, {3, 3});  // splits the link's run, which still reads as one
  // Extends the link to 2 through 4 in a separate stored run, which valueRuns must join with the
  // two before it.
  text->addAttribute("link", "x", {4, 1});
  const auto runs = text->valueRuns("link", {0, 100});
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].range, (Range{0, 2}));
  EXPECT_TRUE(runs[0].value.isNil());
  EXPECT_EQ(runs[1].range, (Range{2, 3}));
  EXPECT_EQ(*runs[1].value.string(), "x");
  // Unit 5 still carries the other attribute, but it has no link and so belongs to the nil run.
  EXPECT_EQ(runs[2].range, (Range{5, 3}));
  Range effective;
  EXPECT_EQ(*text->attribute("link", 3, &effective).string(), "x");
  EXPECT_EQ(effective, (Range{2, 3}));
  EXPECT_TRUE(text->attribute("link", 99, &effective).isNil());
  // A range starting at the end of the text is clipped to nothing.
  EXPECT_TRUE(text->valueRuns("link", {8, 5}).empty());

  // The selector form stops when the block says so.
  std::vector<Range> seen;
  // The arguments are the value, the range and the stop flag, in that order.
  const auto block = objc::Block::make([&](std::span<const objc::Value> args) {
    seen.push_back(objc::from<Range>(args[1]));
    objc::from<objc::Ref<objc::Reference>>(args[2])->setValue(objc::Value(true));
    return objc::Value();
  });
  objc::send(objc::Value(text), "enumerateAttribute:inRange:options:usingBlock:", "link", Range{0, 8},
             std::uint64_t{0}, objc::Value(block));
  // Without the flag the block would have seen three ranges.
  EXPECT_EQ(seen, std::vector<Range>{(Range{0, 2})});
}

}  // namespace
}  // namespace ns
