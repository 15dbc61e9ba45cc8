/*
 * Checks where the cell puts its text and which colour it draws it in. The layout test compares
 * against a height measured with the cell's own options, so it doesn't depend on a fixed font
 * height. The colour test draws into a context and reads back the last recorded operation.
 */
#include "CorvixNativeUI/UI/Generic/VXVerticallyCenteredTextFieldCell.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/StringDrawing.h"
#include "testsupport/UserDriver.h"

namespace {

TEST(VXVerticallyCenteredTextFieldCellTests, OneLineIsCentredAndATallTitleKeepsItsRectangle) {
  UserDriver driver;
  const auto cell = VXVerticallyCenteredTextFieldCell::make();
  cell->setStringValue("Server");
  const ns::Rect bounds{0, 0, 200, 60};
  const double height =
      ns::StringDrawing::boundingRect(*cell->attributedStringValue(), {196, 58}, cell->drawingOptions).height();
  const ns::Rect centred = cell->titleRectForBounds(bounds);
  EXPECT_EQ(centred, (ns::Rect{2, (60 - height) * 0.5, 196, height}));
  // A height of 4 is lower than the line, so the early return is taken; the qualified call below
  // reaches the superclass's answer past the override.
  const ns::Rect tight{0, 0, 200, 4};
  EXPECT_EQ(cell->titleRectForBounds(tight), cell->ns::TextFieldCell::titleRectForBounds(tight));
}

TEST(VXVerticallyCenteredTextFieldCellTests, HighlightedOnAnEmphasizedBackgroundDrawsWhite) {
  UserDriver driver;
  const auto cell = VXVerticallyCenteredTextFieldCell::make();
  cell->setStringValue("Server");
  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  cell->setTextColor(red);
  // Each call draws into a new context, so the last operation belongs to that drawing alone.
  const auto colourDrawn = [&] {
    const auto context = ns::GraphicsContext::make();
    const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement::root({0, 0, 200, 40}, false, 1));
    cell->drawInterior({0, 0, 200, 40}, nullptr);
    return context->operations().back().color->description();
  };
  cell->setHighlighted(true);
  // Highlighting alone isn't enough for white: the background style must be 1 as well.
  EXPECT_EQ(colourDrawn(), red->resolved()->description());
  cell->setBackgroundStyle(1);
  EXPECT_EQ(colourDrawn(), ns::Color::makeSRGB(1, 1, 1, 1)->resolved()->description());
  cell->setHighlighted(false);
  EXPECT_EQ(colourDrawn(), red->resolved()->description());
}

}  // namespace
