/*
 * Draws a split view and separator lines into a recording context and compares the recorded fills
 * with expected rectangles and colours. The fixture puts a vertical split with two panes in a
 * window and activates the shared application; the tests then switch that application state. A
 * call to fills() draws the view afresh, so a changed colour or state shows in the next call
 * without any redraw request.
 */
#include "CorvixNativeUI/UI/Generic/VXSplitView.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Generic/VXSeparatorLineView.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// A fill records the colour as it was drawn, so a system colour has to be resolved before its
// description can match.
std::string described(const Ref<ns::Color>& color) { return color->resolved()->description(); }

std::vector<ns::GraphicsContext::Operation> fills(const Ref<ns::View>& view) {
  std::vector<ns::GraphicsContext::Operation> result;
  const auto context = view->display();
  for (const auto& operation : context->operations())
    if (operation.kind == "fill") result.push_back(operation);
  return result;
}

class VXSplitViewTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->contentView()->addSubview(split_);
    // The panes cover 0 to 100 and 101 to 200, which leaves the one-point gap at x = 100 where the
    // divider is expected.
    split_->addSubview(ns::View::make({0, 0, 100, 50}));
    split_->addSubview(ns::View::make({101, 0, 99, 50}));
    split_->setVertical(true);
    // The application is shared and some tests leave it inactive, so the active state is set again
    // before a test body runs.
    ns::Application::shared()->activate();
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 200, 50});
  Ref<VXSplitView> split_ = VXSplitView::make({0, 0, 200, 50});
};

TEST_F(VXSplitViewTests, TheDividerIsOneThinPointInTheColourOfTheActiveState) {
  // The setter is overridden to do nothing, so the style stays thin, which is the 2 expected
  // below.
  split_->setDividerStyle(static_cast<std::int64_t>(ns::SplitView::DividerStyle::thick));
  EXPECT_EQ(split_->dividerStyle(), 2);
  EXPECT_EQ(split_->dividerThickness(), 1.0);
  auto drawn = fills(split_);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect, (ns::Rect{100, 0, 1, 50}));
  EXPECT_EQ(drawn[0].detail, described(vx_activeLineColor(*split_)));

  // Each custom colour stands for its own state only.
  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  split_->setCustomInactiveLineColor(red);
  EXPECT_EQ(fills(split_)[0].detail, described(vx_activeLineColor(*split_)));
  ns::Application::shared()->deactivate();
  EXPECT_EQ(fills(split_)[0].detail, described(red));
  // Null clears the custom colour, and the next draw falls back to the standard line colour of the
  // inactive state.
  split_->setCustomInactiveLineColor(nullptr);
  EXPECT_EQ(fills(split_)[0].detail, described(vx_inactiveLineColor(*split_)));
}

TEST_F(VXSplitViewTests, AHorizontalSplitDrawsAHorizontalLineAndDarkKeepsOneColour) {
  // The heights add up as 20 + 1 + 29 = 50, again with one point left for the divider.
  split_->setSubviews({ns::View::make({0, 0, 200, 20}), ns::View::make({0, 21, 200, 29})});
  split_->setVertical(false);
  auto drawn = fills(split_);
  ASSERT_EQ(drawn.size(), 1u);
  // The split view is flipped and the recording is not: the line below the 20-point pane.
  EXPECT_EQ(drawn[0].rect, (ns::Rect{0, 50 - 20 - 1, 200, 1}));

  window_->setAppearance(ns::Appearance::darkAqua());
  const auto active = fills(split_)[0].detail;
  ns::Application::shared()->deactivate();
  EXPECT_EQ(fills(split_)[0].detail, active);
}

TEST_F(VXSplitViewTests, SeparatorLinesRedrawAtOnceWhenTheApplicationSwitches) {
  auto first = VXSeparatorLineView::make({0, 0, 200, 1});
  const auto second = VXSeparatorLineView::make({0, 10, 200, 1});
  window_->contentView()->addSubview(first);
  auto drawn = fills(first);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect, (ns::Rect{0, 0, 200, 1}));
  EXPECT_EQ(drawn[0].detail, described(vx_activeLineColor(*first)));
  for (const bool active : {false, true}) {
    // Both flags are cleared first, so a true value afterwards can come only from the switch.
    first->setNeedsDisplay(false);
    second->setNeedsDisplay(false);
    if (active)
      ns::Application::shared()->activate();
    else
      ns::Application::shared()->deactivate();
    EXPECT_TRUE(first->needsDisplay());
    EXPECT_TRUE(second->needsDisplay());
  }
  first->removeFromSuperview();
  // With one line view gone, the next switch must still reach the one that remains.
  first.reset();
  ns::Application::shared()->deactivate();
  EXPECT_TRUE(second->needsDisplay());
}

}  // namespace
