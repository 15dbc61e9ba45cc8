#include "Platform/AppKit/LayoutManager.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/AppKit/TextView.h"

namespace {

using ns::Size;

struct Laid {
  objc::Ref<ns::TextStorage> storage;
  objc::Ref<ns::LayoutManager> manager;
  objc::Ref<ns::TextContainer> container;
};

Laid layOut(const std::string& text, double width, double padding = 0, objc::Ref<ns::Font> font = ns::Font::systemFont(11)) {
  Laid laid{ns::TextStorage::make(text), ns::LayoutManager::make(), ns::TextContainer::make({width, ns::TextContainer::unbounded})};
  laid.storage->addAttribute(ns::TextStorage::fontAttribute, font, {0, laid.storage->length()});
  laid.container->setLineFragmentPadding(padding);
  laid.manager->addTextContainer(laid.container);
  laid.storage->addLayoutManager(laid.manager);
  return laid;
}

double heightOf(const std::string& text, double width) {
  const auto laid = layOut(text, width);
  return laid.manager->usedRect(laid.container).size.height;
}

TEST(LayoutManagerTests, TheUsedRectangleIsTheTextLayoutsWrappedAtTheContainerWidth) {
  const std::string text = "Connects to the remote desktop with the stored credential of the folder";
  const auto font = ns::Font::systemFont(11);
  const double line = ns::TextLayout::size("M", font, std::nullopt).height;
  EXPECT_NEAR(heightOf(text, 2000), line, 0.5) << "one line when it fits";
  EXPECT_GT(heightOf(text, 120), 2 * line) << "words wrap at a narrow width";
  EXPECT_EQ(heightOf(text, 120), ns::TextLayout::size(text, font, 120).height) << "one layout, one height";
  EXPECT_GT(heightOf(std::string(60, 'W'), 80), 2 * line) << "an over-long word breaks";
  EXPECT_GT(heightOf(text + " " + text, 120), heightOf(text, 120));
  EXPECT_EQ(heightOf("", 120), 0) << "empty text uses no room";
}

TEST(LayoutManagerTests, LinePaddingNarrowsTheLinesAndWidensTheUsedRectangle) {
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta";
  const auto plain = layOut(text, 100, 0);
  const auto padded = layOut(text, 100, 20);
  EXPECT_GT(padded.manager->usedRect(padded.container).size.height, plain.manager->usedRect(plain.container).size.height);
  const auto unbounded = layOut("abc", ns::TextContainer::unbounded, 5);
  EXPECT_NEAR(unbounded.manager->usedRect(unbounded.container).size.width,
              ns::TextLayout::size("abc", ns::Font::systemFont(11), std::nullopt).width + 10, 0.01);
}

TEST(LayoutManagerTests, ALargerFontOverARangeMakesTheTextTaller) {
  auto laid = layOut("title\n\nbody", 300);
  const double before = laid.manager->usedRect(laid.container).size.height;
  laid.storage->addAttribute(ns::TextStorage::fontAttribute, ns::Font::boldSystemFont(30), {0, 5});
  EXPECT_GT(laid.manager->usedRect(laid.container).size.height, before + 10);
  EXPECT_TRUE(objc::identical(laid.storage->attribute(ns::TextStorage::fontAttribute, 0),
                              objc::Value(laid.storage->attribute(ns::TextStorage::fontAttribute, 4))));
  EXPECT_TRUE(laid.storage->attribute("NSColor", 0).isNil());
}

TEST(TextViewTests, AResizableTextViewFollowsItsTextWithinItsMinimumAndMaximum) {
  const auto view = ns::TextView::make({0, 0, 150, 20});
  view->setMinSize({0, 20});
  view->setMaxSize({ns::TextContainer::unbounded, 200});
  view->setFont(ns::Font::systemFont(11));
  view->setString("short");
  EXPECT_EQ(view->frame().size, (Size{150, 20})) << "not below the minimum";
  view->setString(std::string(2000, 'x'));
  EXPECT_EQ(view->frame().size, (Size{150, 200})) << "not above the maximum";
  view->setMaxSize({ns::TextContainer::unbounded, ns::TextContainer::unbounded});
  view->sizeToFit();
  EXPECT_GT(view->frame().size.height, 200);
  EXPECT_EQ(view->frame().size.width, 150) << "not horizontally resizable";
  EXPECT_EQ(view->textStorage()->string(), view->string());

  view->setVerticallyResizable(false);
  view->setString("x");
  EXPECT_GT(view->frame().size.height, 200) << "a fixed view keeps its size";
}

TEST(TextViewTests, TheContainerTracksTheViewsWidthAndStorageEditsReachTheView) {
  const auto view = ns::TextView::make({0, 0, 300, 10});
  view->setMinSize({0, 0});
  view->textStorage()->setString("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
  EXPECT_EQ(view->string(), view->textStorage()->string());
  const double wide = view->frame().size.height;
  view->setFrameSize({80, view->frame().size.height});
  EXPECT_EQ(view->textContainer()->size().width, 80);
  view->sizeToFit();
  EXPECT_GT(view->frame().size.height, wide);
}

}  // namespace
