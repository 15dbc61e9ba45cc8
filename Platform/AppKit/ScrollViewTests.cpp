/*
 * Checks the scroll view's layout, scrolling and magnification through the frame and bounds of its
 * clip view. Each test builds its own scroll view, so no state passes between them. Some setters
 * are called by Objective-C selector to cover the method table too.
 */
#include "Platform/AppKit/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ObjC/Send.h"

namespace {

using ns::Size;

TEST(ScrollViewTests, TheContentSizeIsTheFrameLessBorderAndShownScrollers) {
  struct Case {
    const char* what;
    ns::ScrollView::BorderType border;
    bool vertical;
    bool autohides;
    Size document;
    Size content;
  };
  // The frame is 200 by 100. A groove takes 2 from each edge, leaving 196 by 96, and a vertical
  // scroller takes 15 from the width, leaving 185.
  const Case cases[] = {
      {"plain", ns::ScrollView::BorderType::none, false, false, {100, 100}, {200, 100}},
      {"line border", ns::ScrollView::BorderType::line, false, false, {100, 100}, {198, 98}},
      {"groove border", ns::ScrollView::BorderType::groove, false, false, {100, 100}, {196, 96}},
      {"vertical scroller", ns::ScrollView::BorderType::none, true, false, {100, 50}, {185, 100}},
      {"hidden for a document that fits", ns::ScrollView::BorderType::none, true, true, {100, 50}, {200, 100}},
      {"shown for a taller document", ns::ScrollView::BorderType::none, true, true, {100, 500}, {185, 100}},
  };
  for (const auto& c : cases) {
    const auto scroll = ns::ScrollView::make({0, 0, 200, 100});
    scroll->setDocumentView(ns::View::make({{0, 0}, c.document}));
    scroll->setBorderType(c.border);
    scroll->setHasVerticalScroller(c.vertical);
    scroll->setAutohidesScrollers(c.autohides);
    EXPECT_EQ(scroll->contentSize(), c.content) << c.what;
    // contentSize is computed on demand; this line shows that the setters also laid the clip view
    // out.
    EXPECT_EQ(scroll->contentView()->frame().size, c.content) << c.what;
  }
}

TEST(ScrollViewTests, ScrollingMovesTheVisibleAreaWithinTheDocument) {
  const auto scroll = ns::ScrollView::make({0, 0, 100, 100});
  const auto document = ns::View::make({0, 0, 100, 400});
  scroll->setDocumentView(document);
  EXPECT_EQ(scroll->documentView(), document);
  scroll->scrollToPoint({0, 150});
  EXPECT_EQ(scroll->documentVisibleRect(), (ns::Rect{0, 150, 100, 100}));
  // Both coordinates are out of range: -20 becomes 0, and 1000 becomes 400 - 100 = 300, the last
  // origin that still fills the area.
  scroll->scrollToPoint({-20, 1000});
  EXPECT_EQ(scroll->documentVisibleRect(), (ns::Rect{0, 300, 100, 100})) << "kept within the document";
  scroll->setFrameSize({100, 50});
  EXPECT_EQ(scroll->contentSize(), (Size{100, 50}));
}

TEST(ScrollViewTests, MagnificationSizesTheClipViewsBoundsWithinItsLimits) {
  const auto scroll = ns::ScrollView::make({0, 0, 100, 100});
  scroll->setDocumentView(ns::View::make({0, 0, 400, 400}));
  // A reference to the scroll view's own member, not a copy, so it would follow a change of clip
  // view.
  const auto& clip = scroll->contentView();
  struct Case {
    double asked;
    double taken;
    ns::Size bounds;
  };
  // The cases run in order on one view. 10 is taken to the maximum of 4, giving 100 / 4 = 25; 0
  // and NaN are refused and so keep the 0.25 left by the case before, which means the order
  // matters.
  const Case cases[] = {
      {2, 2, {50, 50}},           {0.5, 0.5, {200, 200}}, {10, 4, {25, 25}},
      {0.01, 0.25, {400, 400}},   {0, 0.25, {400, 400}},  {std::nan(""), 0.25, {400, 400}},
  };
  for (const auto& c : cases) {
    objc::send(objc::Value(scroll), "setMagnification:", c.asked);
    EXPECT_EQ(scroll->magnification(), c.taken) << c.asked;
    EXPECT_EQ(clip->bounds().size, c.bounds) << c.asked;
  }

  // Zoomed in around a point, the point keeps its place in the visible area.
  scroll->setMagnification(1);
  scroll->scrollToPoint({100, 100});
  // At magnification 1 the area spans 100 to 200, with 150 halfway. At 2 it is 50 wide, and 125 to
  // 175 keeps 150 halfway.
  scroll->setMagnification(2, {150, 150});
  EXPECT_EQ(clip->bounds(), (ns::Rect{125, 125, 50, 50}));
  // Resizing keeps the magnification; the origin stays within the document.
  scroll->setFrameSize({200, 200});
  // The area is now 200 wide, and 200 / 2 = 100.
  EXPECT_EQ(clip->bounds().size, (Size{100, 100}));
  scroll->setMagnification(0.25);
  // 200 / 0.25 = 800, twice the document's 400, so there is nothing to scroll.
  EXPECT_EQ(clip->bounds(), (ns::Rect{0, 0, 800, 800})) << "a document smaller than the area sits at its origin";

  // The new maximum lies below both the minimum and the current magnification, each 0.25, and
  // pulls both down.
  scroll->setMaxMagnification(0.1);
  EXPECT_EQ(scroll->magnification(), 0.1);
  EXPECT_EQ(scroll->minMagnification(), 0.1);
}

TEST(ScrollViewTests, AnotherClipViewTakesTheDocumentAndTheMagnification) {
  const auto scroll = ns::ScrollView::make({0, 0, 100, 100});
  const auto document = ns::View::make({0, 0, 400, 400});
  scroll->setDocumentView(document);
  scroll->setMagnification(2);
  // This copy of the reference keeps the old clip view alive after it is replaced, so its
  // superview can be checked.
  const auto old = scroll->contentView();
  const auto clip = ns::ClipView::make();
  objc::send(objc::Value(scroll), "setContentView:", clip);
  EXPECT_EQ(scroll->contentView(), clip);
  EXPECT_EQ(clip->superview(), scroll);
  EXPECT_EQ(old->superview(), nullptr);
  EXPECT_EQ(scroll->documentView(), document);
  EXPECT_EQ(clip->frame(), (ns::Rect{0, 0, 100, 100}));
  // The magnification belongs to the scroll view, so the new clip view takes it over: 100 / 2 =
  // 50.
  EXPECT_EQ(clip->bounds().size, (Size{50, 50}));
  // Nil is ignored, and the clip view set above stays.
  objc::send(objc::Value(scroll), "setContentView:", objc::Value());
  EXPECT_EQ(scroll->contentView(), clip);

  EXPECT_EQ(scroll->contentInsets(), (ns::EdgeInsets{}));
  // Four different values, so that swapped edges would be noticed.
  objc::send(objc::Value(scroll), "setContentInsets:", ns::EdgeInsets{1, 2, 3, 4});
  EXPECT_EQ(objc::send<ns::EdgeInsets>(objc::Value(scroll), "contentInsets"), (ns::EdgeInsets{1, 2, 3, 4}));
}

}  // namespace
