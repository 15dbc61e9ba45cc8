/*
 * Checks how the label is put together, how its field grows with text and font, and that the same
 * label can be built and used by selector. Heights are compared with one another or with the
 * label's frame, not with exact values, because they depend on the font.
 */
#include "CorvixNativeApi/SmallClasses/HVScrollableLabel.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(HVScrollableLabelTests, TheLabelIsAWrappingFieldInAScrollView) {
  const auto label = HVScrollableLabel::make({0, 0, 200, 60});
  const auto field = label->textField();
  const auto scroll = label->scrollView();
  ASSERT_TRUE(field && scroll);
  EXPECT_EQ(scroll->superview().get(), label.get());
  EXPECT_EQ(scroll->documentView().get(), field.get());
  // 63 is all six autoresizing flags together; the field's 7 is the three horizontal ones.
  EXPECT_EQ(scroll->autoresizingMask(), 63u);
  EXPECT_EQ(field->autoresizingMask(), 7u);
  EXPECT_EQ(label->stringValue(), "Label");
  EXPECT_FALSE(field->isEditable());
  EXPECT_TRUE(field->textFieldCell()->wraps());
  EXPECT_FALSE(field->textFieldCell()->usesSingleLineMode());
  EXPECT_FALSE(label->drawsBackground());
  EXPECT_EQ(label->font()->pointSize(), ns::Font::systemFontSize);
  // The one-line starting text fits in 60, so the scroller stays hidden.
  EXPECT_FALSE(scroll->isVerticalScrollerShown());
}

TEST(HVScrollableLabelTests, ALongTextWrapsAtTheLabelsWidthAndScrolls) {
  const auto label = HVScrollableLabel::make({0, 0, 200, 60});
  // Measured while the field still holds its one-line starting text, as the unit for the
  // comparison below.
  const double oneLine = label->textField()->frame().height();
  std::string text;
  // Forty copies of 34 characters make 1360, far more than ten lines' worth at a width of 200.
  for (int i = 0; i < 40; ++i) text += "a rather long sentence that wraps ";
  label->setStringValue(text);
  const auto field = label->textField();
  EXPECT_EQ(field->frame().width(), 200);
  EXPECT_GT(field->frame().height(), 60);
  EXPECT_GT(field->frame().height(), 10 * oneLine);
  EXPECT_TRUE(label->scrollView()->isVerticalScrollerShown());

  // A bigger font needs more height for the same text.
  const double before = field->frame().height();
  label->setFont(ns::Font::systemFont(26));
  EXPECT_GT(field->frame().height(), before);
}

// The initializers are sent to the class, and their result is used as the new instance. The coder
// is nil, which works because initWithCoder ignores its argument and builds the usual content on a
// zero frame.
TEST(HVScrollableLabelTests, TheLabelIsBuiltBySelectorAndFromACoder) {
  const objc::Value cls(&objc::requireClass("HVScrollableLabel"));
  const objc::Value coded = objc::send(cls, "initWithCoder:", objc::Value());
  EXPECT_EQ(objc::send<std::string>(coded, "stringValue"), "Label");
  EXPECT_FALSE(objc::send(coded, "textField").isNil());
  const objc::Value label = objc::send(cls, "initWithFrame:", ns::Rect{0, 0, 120, 40});
  objc::send(label, "setStringValue:", "Hello");
  EXPECT_EQ(objc::send<std::string>(label, "stringValue"), "Hello");
  objc::send(label, "setSelectable:", true);
  EXPECT_TRUE(objc::send<bool>(label, "selectable"));
}

}  // namespace
