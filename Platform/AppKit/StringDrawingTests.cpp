/*
 * Checks string drawing by recording it: each test opens a scope on a fresh graphics context,
 * draws, and reads the recorded operations back instead of looking at pixels. The first test goes
 * through the Objective-C selector and looks at text, colour and wrap width. The second compares
 * the positions of text drawn with and without a baseline offset, using a helper that draws the
 * same string directly and through a text field cell.
 */
#include "Platform/AppKit/StringDrawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/Foundation/AttributedString.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(StringDrawingTests, AnAttributedStringDrawnBySelectorKeepsItsColourAndWrapsOnlyByLineFragments) {
  const auto text = ns::AttributedString::make("two words");
  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  text->addAttribute("NSColor", objc::Value(red), {0, 9});
  const auto context = ns::GraphicsContext::make();
  {
    const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement::root({0, 0, 100, 100}, false, 1));
    // The two calls differ only in their options: 33 must record the rectangle's width, 40, as the
    // wrap width, while 0 must record none.
    objc::send(objc::Value(text), "drawWithRect:options:", ns::Rect{0, 0, 40, 30}, std::uint64_t{33});
    objc::send(objc::Value(text), "drawWithRect:options:", ns::Rect{0, 0, 40, 30}, std::uint64_t{0});
  }
  ASSERT_EQ(context->operations().size(), 2u);
  EXPECT_EQ(context->operations()[0].detail, "two words");
  EXPECT_EQ(context->operations()[0].color->description(), red->description());
  EXPECT_EQ(context->operations()[0].wrapWidth, 40);
  EXPECT_FALSE(context->operations()[1].wrapWidth);
  // Outside a drawing pass nothing is drawn and nothing fails.
  objc::send(objc::Value(text), "drawWithRect:options:", ns::Rect{0, 0, 40, 30}, std::uint64_t{1});
}

// Where the text lands in the recording, drawn by selector and by a text field cell, in a view
// whose y runs up and in one whose y runs down.
std::vector<double> recordedTextTops(const objc::Value& offset) {
  const auto text = ns::AttributedString::make("raised");
  // The attribute covers only the first three of the six characters, so the offset of the first
  // one has to move the whole string. A nil offset leaves the attribute out and gives the baseline
  // for comparison.
  if (!offset.isNil()) text->addAttribute(ns::StringDrawing::baselineOffsetAttribute, offset, {0, 3});
  const auto cell = ns::TextFieldCell::make();
  cell->setAttributedStringValue(text);
  std::vector<double> tops;
  for (const bool flipped : {false, true}) {
    const auto context = ns::GraphicsContext::make();
    // The table view serves as the view whose y runs down. The placement gets the same flag, so
    // view and context agree.
    const auto view = flipped ? objc::Ref<ns::View>(ns::TableView::make({0, 0, 100, 40})) : ns::View::make({0, 0, 100, 40});
    {
      const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement::root(view->bounds(), flipped, 1));
      ns::StringDrawing::draw(*text, {0, 10, 100, 20}, 0);
      cell->drawInteriorWithFrame({0, 10, 100, 20}, view);
    }
    // Yields four values when each drawing records one operation: direct then cell for the
    // unflipped view, then the same pair for the flipped one.
    for (const auto& operation : context->operations()) tops.push_back(operation.rect.maxY());
  }
  return tops;
}

TEST(StringDrawingTests, TheBaselineOffsetOfTheFirstCharacterRaisesOrLowersTheDrawnText) {
  const auto plain = recordedTextTops(objc::Value());
  ASSERT_EQ(plain.size(), 4u);
  for (const double offset : {4.0, -3.0}) {
    const auto moved = recordedTextTops(objc::Value(offset));
    ASSERT_EQ(moved.size(), plain.size());
    // The sign is the same in both orientations: an offset of 4 adds 4 to the recorded top even
    // where the view's y runs down.
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_DOUBLE_EQ(moved[i], plain[i] + offset) << offset << " drawing " << i;
  }
  EXPECT_EQ(recordedTextTops(objc::Value("4")), plain) << "an offset that is no number";
  EXPECT_EQ(recordedTextTops(objc::Value(std::numeric_limits<double>::infinity())), plain);
}

}  // namespace
