/*
 * Builds labels through the C++ factory, the runtime initialisers and an archive, then judges them
 * by the text field and scroll view inside. The checks are relations rather than pixel counts: a
 * text field higher or lower than the 60-point area, as wide as the scroll view's content, or as
 * high as an earlier measurement. The long text is the shared means of forcing a scroller to
 * appear.
 */
#include "CorvixNativeUI/UI/Generic/VXScrollableLabel.h"

#include <gtest/gtest.h>

#include <functional>

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/ObjC/Send.h"

namespace {

// Has to wrap past 60 points at a width of 200 and still fit at a width of 2000; the resizing test
// depends on both.
const std::string longText =
    "A text much longer than the label can show at once, so that the words wrap onto many lines "
    "and the lines together grow taller than the visible area of the label, which then needs its "
    "vertical scroller to show the rest of what it says to the user.";

TEST(VXScrollableLabelTests, ANewLabelShowsLabelInTheSystemFontWithoutScrollers) {
  const auto label = objc::send<objc::Ref<VXScrollableLabel>>(objc::getClass("VXScrollableLabel"), "initWithFrame:",
                                                               ns::Rect{0, 0, 200, 60});
  ASSERT_TRUE(label);
  EXPECT_EQ(objc::send<std::string>(label, "stringValue"), "Label");
  EXPECT_TRUE(label->font()->isEqual(objc::Value(ns::Font::systemFont(ns::Font::systemFontSize))));
  EXPECT_EQ(label->textColor(), ns::Color::system("labelColor"));
  EXPECT_EQ(label->backgroundColor(), ns::Color::system("textBackgroundColor"));
  EXPECT_FALSE(label->drawsBackground());
  EXPECT_TRUE(label->isEnabled());
  const auto scroll = label->scrollView();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->superview(), label);
  EXPECT_EQ(scroll->documentView(), label->textField());
  EXPECT_FALSE(scroll->isVerticalScrollerShown());
  EXPECT_FALSE(scroll->hasHorizontalScroller());
  EXPECT_FALSE(label->textField()->isEditable());
  // The field is as high as its text, not stretched to the 60 points of the label.
  EXPECT_LT(label->textField()->frame().height(), 60);
}

TEST(VXScrollableLabelTests, TheVerticalScrollerShowsOnlyWhileTheTextIsTallerThanTheLabel) {
  const auto label = VXScrollableLabel::make({0, 0, 200, 60});
  const auto scroll = label->scrollView();
  label->setStringValue(longText);
  EXPECT_TRUE(scroll->isVerticalScrollerShown());
  EXPECT_FALSE(scroll->isHorizontalScrollerShown());
  EXPECT_GT(label->textField()->frame().height(), 60);
  // Compared with the content width rather than with 200, since a visible scroller may take part
  // of the label's width.
  EXPECT_EQ(label->textField()->frame().width(), scroll->contentSize().width) << "as wide as the visible area";

  // Resizing alone has to measure again: the text is not set anew between the two sizes, yet the
  // scroller goes and comes back.
  label->setFrameSize({2000, 60});
  EXPECT_FALSE(scroll->isVerticalScrollerShown()) << "wider, the text fits";
  EXPECT_EQ(label->textField()->frame().width(), 2000);

  label->setFrameSize({200, 60});
  EXPECT_TRUE(scroll->isVerticalScrollerShown());
  label->setStringValue("Short");
  EXPECT_FALSE(scroll->isVerticalScrollerShown());
  EXPECT_EQ(label->textField()->frame().width(), 200);
}

TEST(VXScrollableLabelTests, EverySetterMeasuresTheTextAgain) {
  const auto label = VXScrollableLabel::make({0, 0, 200, 60});
  label->setStringValue(longText);
  const double measured = label->textField()->frame().height();
  const std::vector<std::function<void()>> setters = {
      [&] { label->setIsEnabled(false); },
      [&] { label->setIsSelectable(true); },
      [&] { label->setTextColor(ns::Color::red()); },
      [&] { label->setBackgroundColor(nullptr); },
      [&] { label->setDrawsBackground(true); },
      [&] { label->setFont(label->font()); },
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    SCOPED_TRACE(i);
    // Spoils the height directly on the text field, past the label's own setters. A setter that
    // did not measure again would leave it at 1 instead of the earlier height.
    label->textField()->setFrameSize({label->textField()->frame().width(), 1});
    setters[i]();
    EXPECT_EQ(label->textField()->frame().height(), measured);
  }
  // The loop set the label's own font again, which keeps the height; only a different font shows
  // that the new one is used in measuring.
  label->setFont(ns::Font::systemFont(30));
  EXPECT_GT(label->textField()->frame().height(), measured) << "a larger font needs more room";
  EXPECT_FALSE(label->isEnabled());
  EXPECT_TRUE(label->isSelectable());
  EXPECT_TRUE(label->drawsBackground());
  // Sent through the runtime because the C++ setter takes a string and cannot be given nil; nil
  // reads back as empty text.
  objc::send(label, "setStringValue:", objc::Value());
  EXPECT_EQ(label->stringValue(), "");
}

TEST(VXScrollableLabelTests, ALabelFromAnArchiveIsBuiltAsANewOne) {
  // A plain view is archived and its class name mapped to the label on decoding. The archive
  // therefore holds a frame but no text field or scroll view, and the text "Label" can only come
  // from the label's own set-up.
  const auto view = ns::View::make({0, 0, 150, 40});
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(view), "label");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXScrollableLabel::runtimeClass(), "NSView");
  const auto label = objc::from<objc::Ref<VXScrollableLabel>>((*unarchiver)->decodeObject("label"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frame(), (ns::Rect{0, 0, 150, 40}));
  EXPECT_EQ(label->stringValue(), "Label");
  EXPECT_EQ(label->scrollView()->frame(), (ns::Rect{0, 0, 150, 40}));
  EXPECT_TRUE(objc::send(objc::getClass("VXScrollableLabel"), "initWithCoder:", objc::Value()).isNil());
}

}  // namespace
