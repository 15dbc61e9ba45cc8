/*
 * Plays mouse, typing and clock events against one tooltip bound to a text field in a window, and
 * checks when its popover opens and closes. The steps are timed around three limits: the resting
 * window of 0.5, the show delay of 1.0 and the hide delay of 0.5. Most tests start from
 * enterAndRest, which leaves a show pending, and then let time pass or interfere. The last ones
 * cover unbinding, release and nil arguments.
 */
#include "CorvixNativeApi/Tooltips/HVTooltip.h"

#include <gtest/gtest.h>

#include <functional>

#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

class HVTooltipTests : public testing::Test {
 protected:
  void SetUp() override {
    driver.advanceClock(0);
    field->setIdentifier("host-field");
    window->contentView()->addSubview(field);
    window->makeKeyAndOrderFront();
    tooltip = objc::from<objc::Ref<HVTooltip>>(objc::send(objc::Value(&objc::requireClass("HVTooltip")),
                                                          "initWithTitle:content:footer:", "Host", "The computer to reach.",
                                                          objc::Value()));
    // A tooltip made without a manager starts disabled, so without this line no test would see it
    // open.
    objc::send(objc::Value(tooltip), "setIsEnabled:", true);
    objc::send(objc::Value(tooltip), "bindToView:", field);
  }

  bool shown() const { return tooltip->popover()->isShown(); }
  // Enters the view and comes to rest there soon after.
  void enterAndRest() {
    // The move comes 0.3 after entering, inside the resting window of 0.5, so it counts as coming
    // to rest and the show delay runs from here.
    driver.moveMouseInto(field);
    driver.advanceClock(0.3);
    driver.moveMouseWithin(field);
  }

  UserDriver driver;
  const objc::Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
  const objc::Ref<ns::TextField> field = ns::TextField::makeWithString("example.com");
  objc::Ref<HVTooltip> tooltip;
};

TEST_F(HVTooltipTests, AMouseRestingSoonAfterEnteringShowsTheTooltipAfterTheDelay) {
  enterAndRest();
  // The two steps straddle the delay of 1.0: closed at 0.99, open at 1.01.
  driver.advanceClock(0.99);
  EXPECT_FALSE(shown());
  driver.advanceClock(0.02);
  ASSERT_TRUE(shown());
  EXPECT_EQ(tooltip->popover()->positioningView(), field);
  EXPECT_EQ(tooltip->popover()->preferredEdge(), ns::RectEdge::maxY);
  EXPECT_EQ(tooltip->popover()->behavior(), ns::Popover::Behavior::transient);
  EXPECT_EQ(tooltip->popover()->contentViewController(), tooltip->viewController());
  // With no footer the text is title and content alone, joined by one blank line, with nothing
  // trailing.
  EXPECT_EQ(tooltip->viewController()->textView()->string(), "Host\n\nThe computer to reach.");
  EXPECT_EQ(tooltip->viewController()->view()->trackingAreas().size(), 1u) << "the tooltip's own view is tracked";
}

TEST_F(HVTooltipTests, MovingOnClickingTypingOrBeingDisabledPreventsIt) {
  // Each case brings the tooltip to the brink of showing, or tries to, and adds one thing that
  // must stop it. The loop then waits 2, twice the show delay, before looking.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"moving on after the first half second",
       [&] {
         enterAndRest();
         // The second move lands 0.3 + 0.3 = 0.6 after entering, past the 0.5 window, so it counts
         // as moving on and not as resting.
         driver.advanceClock(0.3);
         driver.moveMouseWithin(field);
       }},
      {"a click",
       [&] {
         enterAndRest();
         driver.mouseDown(field);
         driver.mouseUp(field);
       }},
      {"a drag",
       [&] {
         enterAndRest();
         driver.mouseDragged(field);
       }},
      {"typing into the field",
       [&] {
         enterAndRest();
         driver.type(field, "example.org");
       }},
      {"disabled",
       [&] {
         tooltip->setIsEnabled(false);
         enterAndRest();
       }},
      {"leaving before the delay",
       [&] {
         enterAndRest();
         driver.moveMouseOut(field);
       }},
  };
  for (const auto& [what, act] : cases) {
    // Undoes the case that disables the tooltip, so the order of the cases does not matter.
    tooltip->setIsEnabled(true);
    act();
    driver.advanceClock(2);
    EXPECT_FALSE(shown()) << what;
    // Takes the mouse out and lets the hide delay of 0.5 run out, so that the next case enters
    // afresh.
    driver.moveMouseOut(field);
    driver.advanceClock(1);
  }
  objc::send(objc::Value(tooltip), "setIsEnabled:", false);
  objc::send(objc::Value(tooltip), "showRelativeToView:", field);
  EXPECT_FALSE(shown()) << "a disabled tooltip does not open when shown explicitly";
}

TEST_F(HVTooltipTests, LeavingViewAndTooltipHidesItAndMovingIntoTheTooltipKeepsIt) {
  enterAndRest();
  driver.advanceClock(1);
  ASSERT_TRUE(shown());
  const auto tooltipView = tooltip->viewController()->view();

  driver.moveMouseOut(field);
  // Only 0.2 of the 0.5 hide delay has gone when the mouse reaches the tooltip. The wait of 2 then
  // passes the moment the hide was due, and the popover must have stayed open.
  driver.advanceClock(0.2);
  driver.moveMouseInto(tooltipView);
  driver.advanceClock(2);
  EXPECT_TRUE(shown()) << "the mouse is over the tooltip";

  driver.moveMouseOut(tooltipView);
  // Leaving the tooltip starts a full hide delay of its own: open at 0.49, closed at 0.51.
  driver.advanceClock(0.49);
  EXPECT_TRUE(shown());
  driver.advanceClock(0.02);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(tooltipView->trackingAreas().empty()) << "closing stops tracking the tooltip's view";

  enterAndRest();
  driver.advanceClock(1);
  EXPECT_TRUE(shown()) << "and it shows again";
}

TEST_F(HVTooltipTests, AnUnboundOrReleasedTooltipLeavesTheViewAndItsPendingShowLapses) {
  enterAndRest();
  objc::send(objc::Value(tooltip), "unbindFromView");
  EXPECT_TRUE(field->trackingAreas().empty());
  EXPECT_EQ(tooltip->boundView(), nullptr);
  driver.advanceClock(2);
  EXPECT_FALSE(shown());
  // No expectation follows: the field must simply go on accepting text after the tooltip has let
  // go of it.
  driver.type(field, "still typable");

  tooltip->bindToView(field);
  enterAndRest();
  // The fixture holds the tooltip while a show is pending. That the weak reference expires on
  // reset proves that neither the scheduled action nor the view's tracking area keeps the tooltip
  // alive.
  const objc::Weak<HVTooltip> weak = tooltip;
  tooltip.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(field->trackingAreas().empty()) << "a released tooltip unbinds itself";
  driver.advanceClock(2);
  driver.type(field, "and again");
}

TEST_F(HVTooltipTests, BadInputIsRefusedNotDereferenced) {
  objc::send(objc::Value(tooltip), "showRelativeToView:", objc::Value());
  // This view was never added to a window, so there is nothing to place a popover against.
  objc::send(objc::Value(tooltip), "showRelativeToView:", ns::View::make());
  EXPECT_FALSE(shown()) << "no view, or one outside a window";
  // SetUp bound the field, so a null bound view here shows that binding nil drops the earlier
  // binding as well.
  objc::send(objc::Value(tooltip), "bindToView:", objc::Value());
  EXPECT_EQ(tooltip->boundView(), nullptr);
  objc::send(objc::Value(tooltip), "setTitle:", objc::Value());
  EXPECT_EQ(tooltip->title(), "");
  // Each handler must cope with a nil event; the tooltip has no bound view by now either.
  for (const char* event : {"mouseEntered:", "mouseExited:", "mouseMoved:", "mouseDown:"})
    objc::send(objc::Value(tooltip), event, objc::Value());
  objc::send(objc::Value(tooltip), "showIfMouseInside:", objc::Value());
  EXPECT_FALSE(shown());
}

}  // namespace
