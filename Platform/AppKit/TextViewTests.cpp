/*
 * Drives a text view through its public methods and checks the frame, container and storage that
 * result. One test covers fitting between the minimum and maximum, the other how width changes and
 * storage edits travel.
 */
#include "Platform/AppKit/TextView.h"

#include <gtest/gtest.h>

namespace {

using ns::Size;

TEST(TextViewTests, AResizableTextViewFollowsItsTextWithinItsMinimumAndMaximum) {
  const auto view = ns::TextView::make({0, 0, 150, 20});
  // Replaces the minimum of 150 by 20 that the view took from its first frame.
  view->setMinSize({0, 20});
  view->setMaxSize({ns::TextContainer::unbounded, 200});
  view->setFont(ns::Font::systemFont(11));
  view->setString("short");
  EXPECT_EQ(view->frame().size, (Size{150, 20})) << "not below the minimum";
  // So many characters wrap into far more lines at a width of 150 than a height of 200 can hold.
  view->setString(std::string(2000, 'x'));
  EXPECT_EQ(view->frame().size, (Size{150, 200})) << "not above the maximum";
  // Setting the maximum only stores it, so the frame grows at the sizeToFit that follows.
  view->setMaxSize({ns::TextContainer::unbounded, ns::TextContainer::unbounded});
  view->sizeToFit();
  EXPECT_GT(view->frame().size.height, 200);
  EXPECT_EQ(view->frame().size.width, 150) << "not horizontally resizable";
  EXPECT_EQ(view->textStorage()->string(), view->string());
  EXPECT_TRUE(objc::identical(view->textStorage()->attribute(ns::TextStorage::fontAttribute, 10), objc::Value(view->font())))
      << "new text takes the view's font";

  // The single letter would otherwise pull the height back down towards the minimum of 20.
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
  // The narrower frame passes its width to the container, so the same text needs more lines than
  // it did at 300.
  view->setFrameSize({80, view->frame().size.height});
  EXPECT_EQ(view->textContainer()->size().width, 80);
  view->sizeToFit();
  EXPECT_GT(view->frame().size.height, wide);
}

}  // namespace
