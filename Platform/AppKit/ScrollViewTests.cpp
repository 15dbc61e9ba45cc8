#include "Platform/AppKit/ScrollView.h"

#include <gtest/gtest.h>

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
  scroll->scrollToPoint({-20, 1000});
  EXPECT_EQ(scroll->documentVisibleRect(), (ns::Rect{0, 300, 100, 100})) << "kept within the document";
  scroll->setFrameSize({100, 50});
  EXPECT_EQ(scroll->contentSize(), (Size{100, 50}));
}

}  // namespace
