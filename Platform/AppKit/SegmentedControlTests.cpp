/*
 * Checks the segmented control through direct calls and through Objective-C sends. A small target
 * object records the sender's selectedSegment each time the action arrives, so its list shows both
 * how many actions were sent and what was selected at that moment. The cases cover pointer presses
 * in a window, the select-any mode with a later switch to selectOne, and indexes outside the
 * control.
 */
#include "Platform/AppKit/SegmentedControl.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

class SegmentTarget final : public objc::Object {
 public:
  OBJC_OBJECT
  std::vector<std::int64_t> selections;
};

// The handler reads the selection from the sender while the action is being delivered, so the
// recorded values also prove that the selection changes before the send.
OBJC_CLASS(SegmentTarget, "SegmentedControlTestsTarget",
           .instanceMethods = {{"segmentChanged:", [](SegmentTarget& t, const objc::Ref<SegmentedControl>& sender) {
                                  t.selections.push_back(sender->selectedSegment());
                                }}});

namespace {

// Builds the press in window coordinates, the reverse of the conversion mouseDown makes. The view
// should already be in its window when this is called.
objc::Ref<Event> pressAt(const objc::Ref<View>& view, Point point) {
  Event::Fields fields;
  fields.type = Event::Type::leftMouseDown;
  fields.window = view->window();
  fields.locationInWindow = view->convertPointToView(point, nullptr);
  return Event::make(std::move(fields));
}

TEST(SegmentedControlTests, AClickSelectsTheSegmentUnderItAndSendsTheAction) {
  const auto window = Window::make({0, 0, 300, 100});
  const auto target = std::make_shared<SegmentTarget>();
  const auto images = std::vector{Image::make({16, 16}), Image::make({16, 16}), Image::make({16, 16})};
  // Goes through the registered class method, so the selector, its argument conversion and the
  // integer mode are tested along with make.
  const auto control = objc::send<objc::Ref<SegmentedControl>>(
      objc::Value(&SegmentedControl::runtimeClass()), "segmentedControlWithImages:trackingMode:target:action:", images,
      std::int64_t{0}, target, "segmentChanged:");
  ASSERT_TRUE(control);
  EXPECT_EQ(control->segmentCount(), 3);
  EXPECT_EQ(control->selectedSegment(), -1);
  EXPECT_EQ(control->fittingSize().height, SegmentedControl::fittingHeight);
  // Replaces the fitted width of 84 with 90, so each segment is exactly 30 wide.
  control->setFrame({0, 0, 90, SegmentedControl::fittingHeight});
  window->contentView()->addSubview(control);

  // The x positions 75 and 5 fall in segments 2 and 0; 95 lies beyond the right edge.
  control->mouseDown(pressAt(control, {75, 10}));
  control->mouseDown(pressAt(control, {5, 10}));
  control->mouseDown(pressAt(control, {95, 10}));
  EXPECT_EQ(target->selections, (std::vector<std::int64_t>{2, 0})) << "a press outside the segments does nothing";
  control->setTrackingMode(SegmentedControl::TrackingMode::momentary);
  // The point is in segment 1, so a selection of 0 afterwards shows that the press left it alone.
  control->mouseDown(pressAt(control, {45, 10}));
  EXPECT_EQ(control->selectedSegment(), 0) << "momentary segments send without staying selected";
  Application::shared()->reset();
}

TEST(SegmentedControlTests, InTheSelectAnyModeEachSegmentTogglesOnItsOwn) {
  const auto target = std::make_shared<SegmentTarget>();
  const auto control = SegmentedControl::make({Image::make({16, 16}), Image::make({16, 16})},
                                              SegmentedControl::TrackingMode::selectAny, target, "segmentChanged:");
  control->pressSegment(0);
  control->pressSegment(1);
  EXPECT_TRUE(control->isSelectedForSegment(0));
  EXPECT_TRUE(control->isSelectedForSegment(1));
  // Toggles segment 0 off while segment 1, pressed later, stays both selected and the current
  // selectedSegment.
  control->pressSegment(0);
  EXPECT_FALSE(control->isSelectedForSegment(0));
  EXPECT_TRUE(objc::send<bool>(objc::Value(control), "isSelectedForSegment:", std::int64_t{1}));
  control->pressSegment(5);
  // The three entries come from the presses on 0, 1 and 0 again; switching a segment off sends the
  // action too.
  EXPECT_EQ(target->selections.size(), 3u) << "a segment it does not have sends nothing";
  // Segment 1 is the latest selection, so clearing it also resets selectedSegment to -1.
  objc::send(objc::Value(control), "setSelected:forSegment:", false, std::int64_t{1});
  EXPECT_FALSE(control->isSelectedForSegment(1));
  EXPECT_EQ(control->selectedSegment(), -1);

  control->setTrackingMode(SegmentedControl::TrackingMode::selectOne);
  control->setSelected(true, 0);
  control->setSelected(true, 1);
  EXPECT_FALSE(control->isSelectedForSegment(0)) << "one at a time outside the select-any mode";
  EXPECT_EQ(control->selectedSegment(), 1);
  // Once disabled, the control ignores the press on segment 0 and keeps 1.
  control->setEnabled(false);
  control->pressSegment(0);
  EXPECT_EQ(control->selectedSegment(), 1);
}

TEST(SegmentedControlTests, SegmentsOutsideTheControlReadAsNothingAndIgnoreChanges) {
  const auto control = std::make_shared<SegmentedControl>();
  control->setSegmentCount(2);
  control->setToolTip(std::string("Wheel"), 1);
  // Index 5 is past the two segments, so the text is dropped, not stored for later.
  control->setToolTip(std::string("Lost"), 5);
  control->setAlignment(SegmentedControl::alignmentRight, 1);
  control->setSelectedSegment(1);
  EXPECT_EQ(control->toolTipForSegment(1), "Wheel");
  EXPECT_EQ(control->toolTipForSegment(5), std::nullopt);
  EXPECT_EQ(control->alignmentForSegment(0), SegmentedControl::alignmentCenter);
  EXPECT_EQ(control->alignmentForSegment(1), SegmentedControl::alignmentRight);
  control->setSelectedSegment(7);
  EXPECT_EQ(control->selectedSegment(), -1);
  control->setSelectedSegment(1);
  // Removes segment 1 while it is selected, the case where the stored index would otherwise point
  // past the end.
  control->setSegmentCount(1);
  EXPECT_EQ(control->selectedSegment(), -1) << "a removed segment is no longer selected";
  control->setRefusesFirstResponder(true);
  EXPECT_FALSE(control->acceptsFirstResponder());
}

}  // namespace
}  // namespace ns
