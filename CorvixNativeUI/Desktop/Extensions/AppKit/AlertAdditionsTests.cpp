/*
 * Shows an alert through the NSAlert selector, presses its second button and checks the answer,
 * the closing of the popover and the end of the object behind it. The fixture puts the anchor view
 * into a window first, and resets the shared application after the test.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AlertAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"
#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Send.h"

namespace {

class AlertAdditionsTests : public ::testing::Test {
 protected:
  AlertAdditionsTests() {
    alert_->setMessageText("Delete the connection?");
    alert_->addButton("Keep");
    alert_->addButton("Delete");
    window_->contentView()->addSubview(anchor_);
  }
  ~AlertAdditionsTests() override { ns::Application::shared()->reset(); }

  objc::Ref<ns::Alert> alert_ = ns::Alert::make();
  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  objc::Ref<ns::View> anchor_ = ns::View::make({10, 10, 80, 24});
};

TEST_F(AlertAdditionsTests, TheSecondButtonAnswers1001ClosesThePopoverAndReleasesIt) {
  std::vector<std::int64_t> responses;
  // Weak, so that the test itself does not keep the object alive and can see when it goes.
  objc::Weak<VXAlertPopover> shown;
  objc::send(objc::Value(alert_), "vx_showAsPopoverRelativeToRect:ofView:preferredEdge:completionHandler:",
             ns::Rect{0, 0, 80, 24}, objc::Value(anchor_), std::uint64_t{1},
             std::function<void(std::int64_t)>([&](std::int64_t response) { responses.push_back(response); }));
  objc::Ref<ns::Popover> popover;
  {
    // The strong reference lives only in this block; held any longer, it would make the expiry
    // check at the end fail. The popover is kept separately so that it can still be asked after
    // closing.
    const auto target = std::dynamic_pointer_cast<VXAlertPopover>(alert_->buttons()[1]->target());
    ASSERT_NE(target, nullptr) << "the buttons act on the popover object, which holds itself";
    shown = target;
    popover = target->popover();
  }
  ASSERT_NE(popover, nullptr);
  EXPECT_FALSE(shown.expired()) << "nobody but itself holds it while open";
  EXPECT_TRUE(popover->isShown());
  EXPECT_EQ(popover->positioningView(), anchor_);
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::minY);
  EXPECT_EQ(popover->contentSize().width, 420);

  alert_->buttons()[1]->performClick();
  // Responses count up from 1000 in button order, so the button at index 1 answers 1001, and
  // exactly once.
  EXPECT_EQ(responses, std::vector<std::int64_t>{1001});
  EXPECT_FALSE(popover->isShown());
  EXPECT_TRUE(shown.expired()) << "released once its popover closed";
}

}  // namespace
