/*
 * Checks text layout through the public calls of the layout manager: used height and width,
 * padding, fonts over ranges, hit testing and line rectangles. Each test builds a storage, manager
 * and container with layOut and then queries the manager. Expected values come from TextLayout or
 * from the font's own line height, not from fixed pixel numbers, so the tests hold for whatever
 * system font is installed.
 */
#include "Platform/AppKit/LayoutManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextStorage.h"

namespace {


// Keeps all three objects alive together. The manager refers to its storage only weakly, so a test
// that kept just the manager would lose the text.
struct Laid {
  objc::Ref<ns::TextStorage> storage;
  objc::Ref<ns::LayoutManager> manager;
  objc::Ref<ns::TextContainer> container;
};

// Builds the chain a query needs: the font covers the whole text, the container gets its padding,
// the manager gets the container, and the storage gets the manager last. The container has a width
// but no height limit, so all lines land in it.
Laid layOut(const std::string& text, double width, double padding = 0, objc::Ref<ns::Font> font = ns::Font::systemFont(11)) {
  Laid laid{ns::TextStorage::make(text), ns::LayoutManager::make(), ns::TextContainer::make({width, ns::TextContainer::unbounded})};
  laid.storage->addAttribute(ns::TextStorage::fontAttribute, font, {0, laid.storage->length()});
  laid.container->setLineFragmentPadding(padding);
  laid.manager->addTextContainer(laid.container);
  laid.storage->addLayoutManager(laid.manager);
  return laid;
}

// The result is held in a named local so that the storage outlives the usedRect call.
double heightOf(const std::string& text, double width) {
  const auto laid = layOut(text, width);
  return laid.manager->usedRect(laid.container).size.height;
}

TEST(LayoutManagerTests, TheUsedRectangleIsTheTextLayoutsWrappedAtTheContainerWidth) {
  const std::string text = "Connects to the remote desktop with the stored credential of the folder";
  const auto font = ns::Font::systemFont(11);
  // Without a wrapping width the layout stays on one line, which makes this the height of a single
  // line.
  const double line = ns::TextLayout::size("M", font, std::nullopt).height;
  EXPECT_NEAR(heightOf(text, 2000), line, 0.5) << "one line when it fits";
  EXPECT_GT(heightOf(text, 120), 2 * line) << "words wrap at a narrow width";
  EXPECT_EQ(heightOf(text, 120), ns::TextLayout::size(text, font, 120).height) << "one layout, one height";
  // Sixty letters without a space offer no word boundary, so more than two lines can only come
  // from breaking inside the word.
  EXPECT_GT(heightOf(std::string(60, 'W'), 80), 2 * line) << "an over-long word breaks";
  EXPECT_GT(heightOf(text + " " + text, 120), heightOf(text, 120));
  EXPECT_EQ(heightOf("", 120), 0) << "empty text uses no room";
}

// Padding counts at both ends: 20 on a width of 100 leaves 100 - 2 * 20 = 60 for the text, so the
// same words need more lines.
TEST(LayoutManagerTests, LinePaddingNarrowsTheLinesAndWidensTheUsedRectangle) {
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta";
  const auto plain = layOut(text, 100, 0);
  const auto padded = layOut(text, 100, 20);
  EXPECT_GT(padded.manager->usedRect(padded.container).size.height, plain.manager->usedRect(plain.container).size.height);
  // With no width limit the used width is that of the text plus padding, here 2 * 5 = 10 more than
  // the bare measurement.
  const auto unbounded = layOut("abc", ns::TextContainer::unbounded, 5);
  EXPECT_NEAR(unbounded.manager->usedRect(unbounded.container).size.width,
              ns::TextLayout::size("abc", ns::Font::systemFont(11), std::nullopt).width + 10, 0.01);
}

TEST(LayoutManagerTests, ALargerFontOverARangeMakesTheTextTaller) {
  auto laid = layOut("title\n\nbody", 300);
  const double before = laid.manager->usedRect(laid.container).size.height;
  // The range {0, 5} covers exactly "title", characters 0 to 4. The change comes after a first
  // measurement, so the next usedRect must reflect the edit and not the earlier layout.
  laid.storage->addAttribute(ns::TextStorage::fontAttribute, ns::Font::boldSystemFont(30), {0, 5});
  EXPECT_GT(laid.manager->usedRect(laid.container).size.height, before + 10);
  // The first and last characters of the range must yield the very same font object, not merely an
  // equal one.
  EXPECT_TRUE(objc::identical(laid.storage->attribute(ns::TextStorage::fontAttribute, 0),
                              objc::Value(laid.storage->attribute(ns::TextStorage::fontAttribute, 4))));
  EXPECT_TRUE(laid.storage->attribute("NSColor", 0).isNil());
}

TEST(LayoutManagerTests, APointGivesTheNearestCharacterInUTF16Units) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x80ab" would
  // be read as one escape. In UTF-16 the emoji is units 0 and 1, 'a' is 2 and the final 'd' is 6.
  const std::string text = "\xF0\x9F\x98\x80" "ab cd";  // an emoji (two units), then "ab cd"
  const auto laid = layOut(text, ns::TextContainer::unbounded, 2);
  const auto font = ns::Font::systemFont(11);
  const double emoji = ns::TextLayout::size("\xF0\x9F\x98\x80", font, std::nullopt).width;
  const double a = ns::TextLayout::size("a", font, std::nullopt).width;
  double fraction = -1;
  // The x adds the padding of 2, the emoji's width and a quarter of the 'a', so the index is 2 and
  // the fraction should be near 0.25.
  EXPECT_EQ(laid.manager->characterIndex({2 + emoji + a / 4, 5}, laid.container, &fraction), 2u);
  EXPECT_GT(fraction, 0);
  EXPECT_LT(fraction, 0.5);
  EXPECT_EQ(laid.manager->characterIndex({-100, -100}, laid.container), 0u) << "before the text: its first character";
  EXPECT_EQ(laid.manager->characterIndex({1e9, 5}, laid.container), 6u) << "beside the line: its last character";
  EXPECT_EQ(laid.manager->characterIndex({1e9, 1e9}, laid.container), 6u);
  // Coordinates that are not numbers must still give a valid index, here the first character.
  EXPECT_EQ(laid.manager->characterIndex({NAN, NAN}, laid.container), 0u);
  // This container was never added to the manager, which is a different answer from the 0 that
  // empty text gives.
  EXPECT_EQ(laid.manager->characterIndex({1, 1}, ns::TextContainer::make()), ns::LayoutManager::notFound);
  const auto empty = layOut("", 100);
  EXPECT_EQ(empty.manager->characterIndex({1, 1}, empty.container), 0u);
}

TEST(LayoutManagerTests, AParagraphStyleHoldsEveryLineAtItsLineHeight) {
  const auto font = ns::Font::systemFont(11);
  const double natural = ns::LayoutManager::make()->defaultLineHeight(font);
  EXPECT_GT(natural, 11);
  EXPECT_GT(ns::LayoutManager::make()->defaultLineHeight(ns::Font::systemFont(30)), natural);
  // Lays seven short words out at a width of 60 so that they wrap, pins the line height between
  // the two limits, and returns one rectangle per line.
  const auto lines = [&](double minimum, double maximum) {
    const auto laid = layOut("one two three four five six seven", 60, 0, font);
    auto style = ns::ParagraphStyle::defaultParagraphStyle()->mutableCopy();
    style->setMinimumLineHeight(minimum);
    style->setMaximumLineHeight(maximum);
    laid.storage->addAttribute(ns::TextStorage::paragraphStyleAttribute, objc::Value(style), {0, laid.storage->length()});
    return laid.manager->rectArray({0, laid.storage->length()}, {0, laid.storage->length()}, laid.container);
  };
  // Equal limits force the height to exactly 30, so the second line must start at 30. The size is
  // asserted first because tall[1] is read below.
  const auto tall = lines(30, 30);
  ASSERT_GT(tall.size(), 1u);
  for (const auto& rect : tall) EXPECT_DOUBLE_EQ(rect.height(), 30);
  EXPECT_DOUBLE_EQ(tall[1].minY(), 30);
  for (const auto& rect : lines(natural, natural)) EXPECT_NEAR(rect.height(), natural, 0.01);
  EXPECT_EQ(ns::ParagraphStyle::defaultParagraphStyle()->minimumLineHeight(), 0) << "the copy was changed, not the default";
}

}  // namespace
