#include "Platform/AppKit/StringDrawing.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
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

}  // namespace
