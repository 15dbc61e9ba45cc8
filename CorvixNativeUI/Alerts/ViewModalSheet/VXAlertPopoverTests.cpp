/*
 * Follows the alert popover from opening to release, with a window, an anchor view and a
 * two-button alert. Tests that show it through the class method keep only a weak reference, which
 * proves that the object holds itself while open and lets go on closing. Those that use make hold
 * it themselves, so they can show it again or inspect it after a refusal.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/ViewController.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

class VXAlertPopoverTests : public testing::Test {
 protected:
  // Showing refuses a view outside a window, so the anchor is placed in one first.
  void SetUp() override { window->contentView()->addSubview(anchor); }

  objc::Ref<ns::Alert> twoButtonAlert() {
    auto alert = ns::Alert::make();
    alert->addButton("Remove");
    alert->addButton("Keep");
    return alert;
  }
  // Goes through the runtime, where the edge travels as a plain number; 1 must arrive as minY.
  objc::Value showByClass(const objc::Ref<ns::Alert>& alert) {
    return objc::send(objc::Value(&objc::requireClass("VXAlertPopover")),
                      "showWithAlert:relativeToRect:ofView:preferredEdge:completionHandler:", alert, ns::Rect{0, 0, 10, 10},
                      anchor, std::uint64_t{1},
                      std::function<void(std::int64_t)>([this](std::int64_t r) { responses.push_back(r); }));
  }

  UserDriver driver;
  std::vector<std::int64_t> responses;
  const objc::Ref<ns::Window> window = ns::Window::make({0, 0, 500, 300});
  const objc::Ref<ns::View> anchor = ns::View::make({20, 20, 80, 24});
};

TEST_F(VXAlertPopoverTests, APressedButtonReportsItsResponseClosesThePopoverAndReleasesIt) {
  const auto alert = twoButtonAlert();
  // The returned reference is a temporary that ends with this statement, so from here the object's
  // own reference has to keep it alive.
  objc::Weak<VXAlertPopover> weak = objc::from<objc::Ref<VXAlertPopover>>(showByClass(alert));
  ASSERT_FALSE(weak.expired()) << "it holds itself while open";
  const auto popover = weak.lock()->popover();
  ASSERT_TRUE(popover->isShown());
  EXPECT_EQ(popover->positioningView(), anchor);
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::minY);
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::applicationDefined);
  // With two buttons this expects 2 + 1 = 3 subviews.
  EXPECT_EQ(popover->contentViewController()->view()->subviews().size(), alert->buttons().size() + 1)
      << "the alert's content";

  alert->buttons()[1]->performClick();
  EXPECT_EQ(responses, std::vector<std::int64_t>{1001});
  EXPECT_FALSE(popover->isShown());
  EXPECT_TRUE(weak.expired());
}

TEST_F(VXAlertPopoverTests, ClosingItOtherwiseReportsNothingAndReleasesIt) {
  objc::Weak<VXAlertPopover> weak = objc::from<objc::Ref<VXAlertPopover>>(showByClass(twoButtonAlert()));
  // This route skips dismissAlert, the only place that calls the completion handler.
  driver.closePopover(weak.lock()->popover());
  EXPECT_TRUE(responses.empty());
  EXPECT_TRUE(weak.expired());
}

TEST_F(VXAlertPopoverTests, ASecondShowWhileOpenIsIgnoredAndAForeignSenderGivesZero) {
  // Made without the self reference, so the test's own reference keeps it alive through closing
  // and showing again.
  const auto shown = VXAlertPopover::make(twoButtonAlert(), [this](std::int64_t r) { responses.push_back(r); });
  shown->showRelativeToRect({}, anchor, 3);
  // Held to the end, so the new popover cannot reuse this one's address and spoil the comparison.
  const auto first = shown->popover();
  objc::send(objc::Value(shown), "showRelativeToRect:ofView:preferredEdge:", ns::Rect{}, anchor, std::uint64_t{3});
  EXPECT_EQ(shown->popover(), first);
  // A real object, but not one of the alert's buttons: the search finds nothing and the response
  // is 0, yet the popover still closes.
  const auto foreign = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  objc::send(objc::Value(shown), "dismissAlert:", objc::Value(foreign));
  EXPECT_EQ(responses, std::vector<std::int64_t>{0});
  EXPECT_FALSE(shown->isShown());
  shown->showRelativeToRect({}, anchor, 3);
  EXPECT_NE(shown->popover(), first) << "showing after closing makes a new popover";
}

TEST_F(VXAlertPopoverTests, NilAlertsAndViewsAreRefusedAndChangeNothing) {
  const auto alert = twoButtonAlert();
  const auto target = alert->buttons()[0]->target();
  const auto shown = VXAlertPopover::make(alert, nullptr);
  // One null view and one that is in no window; both must be refused before the buttons get a new
  // target.
  for (const auto& view : {objc::Ref<ns::View>(), ns::View::make()})
    EXPECT_THROW(shown->showRelativeToRect({}, view, 0), ns::Exception);
  EXPECT_EQ(alert->buttons()[0]->target(), target);
  EXPECT_FALSE(shown->isShown());
  EXPECT_THROW(objc::send(objc::Value(&objc::requireClass("VXAlertPopover")), "initWithAlert:completionHandler:",
                          objc::Value(), objc::Value()),
               ns::Exception);
  EXPECT_THROW(showByClass(nullptr), ns::Exception);
}

}  // namespace
