#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Generic/VXCenteringClipView.h"
#include "CorvixNativeUI/UI/Generic/VXFocusRingTextView.h"
#include "CorvixNativeUI/UI/Generic/VXImageView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

TEST(VXSmallViewsTests, TheClipViewCentresADocumentOnlyOnAxesWhereItIsSmaller) {
  UserDriver driver;
  const auto clip = VXCenteringClipView::make({0, 0, 200, 100});
  EXPECT_EQ(clip->constrainBoundsRect({5, 5, 200, 100}), (ns::Rect{0, 0, 200, 100}));
  clip->setDocumentView(ns::View::make({0, 0, 100, 300}));
  const struct {
    ns::Rect proposed;
    ns::Rect expected;
  } cases[] = {
      {{0, 0, 200, 100}, {-50, 0, 200, 100}},
      {{30, 40, 200, 100}, {-50, 40, 200, 100}},
      {{0, 500, 200, 100}, {-50, 200, 200, 100}},
      {{0, 0, 200, 400}, {-50, -50, 200, 400}},
  };
  for (const auto& c : cases) EXPECT_EQ(clip->constrainBoundsRect(c.proposed), c.expected);
  clip->scrollToPoint({0, 10});
  EXPECT_EQ(clip->bounds().origin, (ns::Point{-50, 10}));
  clip->setDrawsBackground(true);
  EXPECT_FALSE(clip->drawsBackground());
  EXPECT_FALSE(objc::send<bool>(objc::Value(clip), "drawsBackground"));
}

TEST(VXSmallViewsTests, TheImageViewMovesTheWindowOnlyWhenToldTo) {
  UserDriver driver;
  const auto view = VXImageView::make();
  EXPECT_FALSE(objc::send<bool>(objc::Value(view), "mouseDownCanMoveWindow"));
  objc::send(objc::Value(view), "setMouseDownCanMoveWindow:", true);
  EXPECT_TRUE(view->mouseDownCanMoveWindow());
}

TEST(VXSmallViewsTests, TheFocusRingFollowsEditabilityInsideAScrollView) {
  UserDriver driver;
  const auto scroll = ns::ScrollView::make({0, 0, 200, 100});
  const auto text = VXFocusRingTextView::make({0, 0, 200, 100});
  scroll->setDocumentView(text);
  EXPECT_EQ(scroll->focusRingType(), 0u);
  for (const bool editable : {false, true, false}) {
    objc::send(objc::Value(text), "setEditable:", editable);
    EXPECT_EQ(scroll->focusRingType(), editable ? 2u : 1u);
    EXPECT_EQ(text->isEditable(), editable);
  }
  const auto loose = VXFocusRingTextView::make();
  loose->setEditable(false);
  EXPECT_FALSE(loose->isEditable());
  EXPECT_DEATH(objc::send(objc::send(objc::Value(objc::getClass("VXFocusRingTextView")), "alloc"),
                          "initWithFrame:textContainer:", ns::Rect{}, objc::Value()),
               "unimplemented initializer 'init\\(frame:textContainer:\\)'");
}

}  // namespace
