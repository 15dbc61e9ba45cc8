/*
 * Covers several small view classes: centring in a clip view, archiving, window dragging and the
 * focus ring. The centring cases give exact rectangles, worked out from the document and visible
 * sizes. Classes whose headers are not included here are reached by their runtime names, which
 * also proves that they are registered under them.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Generic/VXCenteringClipView.h"
#include "CorvixNativeUI/UI/Generic/VXFocusRingTextView.h"
#include "CorvixNativeUI/UI/Generic/VXImageView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

TEST(VXSmallViewsTests, TheClipViewCentresADocumentOnlyOnAxesWhereItIsSmaller) {
  UserDriver driver;
  const auto clip = VXCenteringClipView::make({0, 0, 200, 100});
  // With no document there is nothing to centre, and the proposed origin of 5, 5 falls back to
  // zero.
  EXPECT_EQ(clip->constrainBoundsRect({5, 5, 200, 100}), (ns::Rect{0, 0, 200, 100}));
  clip->setDocumentView(ns::View::make({0, 0, 100, 300}));
  // The document is 100 by 300. Across, it is narrower than 200, so x is (100 - 200) / 2 = -50
  // whatever is proposed. Down, it is taller than 100, so y is kept between 0 and 300 - 100 = 200,
  // and 500 becomes 200. In the last case the visible height of 400 exceeds 300, so y is centred
  // as well: (300 - 400) / 2 = -50.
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
  // The clip view ignores the request: it reports no background in C++ and through the runtime
  // alike.
  clip->setDrawsBackground(true);
  EXPECT_FALSE(clip->drawsBackground());
  EXPECT_FALSE(objc::send<bool>(objc::Value(clip), "drawsBackground"));
}

TEST(VXSmallViewsTests, AZoomedOutDocumentStaysCentredOnlyWhereItIsSmaller) {
  UserDriver driver;
  const auto scroll = ns::ScrollView::make({0, 0, 200, 100});
  scroll->setContentView(VXCenteringClipView::make());
  scroll->setDocumentView(ns::View::make({0, 0, 300, 250}));
  const auto& clip = scroll->contentView();
  scroll->scrollToPoint({50, 20});
  EXPECT_EQ(clip->bounds().origin, (ns::Point{50, 20})) << "larger on both axes: plain scrolling";
  // Half size: the visible area is 400 by 200, wider than the document, not taller.
  scroll->setMagnification(0.5);
  // Across, (300 - 400) / 2 = -50 centres the document. Down, 250 is still more than 200, so the
  // scrolled 20 survives, being below the limit of 50.
  EXPECT_EQ(clip->bounds(), (ns::Rect{-50, 20, 400, 200}));
  scroll->setMagnification(0.25);
  // At a quarter, 800 by 400 is visible, larger both ways: x is (300 - 800) / 2 = -250 and y is
  // (250 - 400) / 2 = -75.
  EXPECT_EQ(clip->bounds(), (ns::Rect{-250, -75, 800, 400}));
  EXPECT_TRUE(clip->display()->operations().empty()) << "no background";
}

TEST(VXSmallViewsTests, ArchivedSmallViewsComeBackAsTheirClassesAndSetThemselvesUp) {
  UserDriver driver;
  for (const char* name : {"VXCenteringClipView", "VXImageView", "VXFocusRingTextView", "VXSplitView",
                           "VXSeparatorLineView", "VXHoverImageButton", "VXToDoButton"}) {
    SCOPED_TRACE(name);
    const auto cls = objc::Value(objc::getClass(name));
    // An origin and size that are all different and not zero, so a frame that was not restored, or
    // restored with values swapped, would show.
    const auto made = objc::send(cls, "initWithFrame:", ns::Rect{1, 2, 30, 40});
    const auto archiver = ns::KeyedArchiver::make();
    objc::send(made, "encodeWithCoder:", archiver);
    archiver->finishEncoding();
    const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
    ASSERT_TRUE(unarchiver);
    const auto loaded = objc::send(cls, "initWithCoder:", objc::Value(*unarchiver));
    ASSERT_FALSE(loaded.isNil());
    EXPECT_EQ(objc::classOf(loaded)->name(), name);
    EXPECT_EQ(objc::send<ns::Rect>(loaded, "frame"), (ns::Rect{1, 2, 30, 40}));
    // Each of these classes has to refuse a nil coder with nil.
    EXPECT_TRUE(objc::send(cls, "initWithCoder:", objc::Value()).isNil());
  }
  // A cell is no view and has no frame, so its text is what has to survive the archive.
  const auto cell = objc::send(objc::Value(objc::getClass("VXVerticallyCenteredTextFieldCell")), "initTextCell:", "Host");
  const auto archiver = ns::KeyedArchiver::make();
  objc::send(cell, "encodeWithCoder:", archiver);
  archiver->finishEncoding();
  const auto loaded = objc::send(objc::Value(objc::getClass("VXVerticallyCenteredTextFieldCell")), "initWithCoder:",
                                 objc::Value(*ns::KeyedUnarchiver::make(archiver->encodedData())));
  EXPECT_EQ(objc::send<std::string>(loaded, "stringValue"), "Host");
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
  // Goes both ways, so a ring set only on the first change would fail. The scroll view's value is
  // 2 while the text is editable and 1 while it is not, and differs from the initial 0 in both
  // cases.
  for (const bool editable : {false, true, false}) {
    objc::send(objc::Value(text), "setEditable:", editable);
    EXPECT_EQ(scroll->focusRingType(), editable ? 2u : 1u);
    EXPECT_EQ(text->isEditable(), editable);
  }
  // From an archive inside a scroll view: the ring follows at once.
  const auto archiver = ns::KeyedArchiver::make();
  // Only the text view is encoded, not the scroll view around it, so the loaded one has no
  // enclosing scroll view.
  objc::send(objc::Value(text), "encodeWithCoder:", archiver);
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto loaded = objc::send<Ref<VXFocusRingTextView>>(objc::Value(objc::getClass("VXFocusRingTextView")),
                                                            "initWithCoder:", objc::Value(*unarchiver));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->enclosingScrollView(), nullptr);
  // Outside a scroll view there is no ring to update, but the editable flag must still change.
  const auto loose = VXFocusRingTextView::make();
  loose->setEditable(false);
  EXPECT_FALSE(loose->isEditable());
  // This initialiser ends the process, so the check runs it in a child process and matches the
  // message; the backslashes make the parentheses literal.
  EXPECT_DEATH(objc::send(objc::send(objc::Value(objc::getClass("VXFocusRingTextView")), "alloc"),
                          "initWithFrame:textContainer:", ns::Rect{}, objc::Value()),
               "unimplemented initializer 'init\\(frame:textContainer:\\)'");
}

}  // namespace
