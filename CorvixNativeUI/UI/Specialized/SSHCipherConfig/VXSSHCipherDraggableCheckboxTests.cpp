/*
 * Drives the check box with synthetic mouse events and looks at three results: its state, the
 * number of actions sent and the events its row received. The box reads its window's queue until
 * the gesture ends, so the tests queue drags and releases before they press. A last test covers
 * the category cell, whose reset button must lose its target and action when the cell is woken or
 * reused.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDraggableCheckbox.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategoryTableCellView.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// The check box's target: counts its actions.
class CheckboxActionRecorder final : public objc::Object {
 public:
  OBJC_OBJECT
  void toggled(const objc::Value&) { ++count; }
  int count = 0;
};

// Registers the selector by which the box, and later the reset button, name their action.
OBJC_CLASS(CheckboxActionRecorder, "CheckboxActionRecorder",
           .instanceMethods = {{"toggled:", &CheckboxActionRecorder::toggled}});

// The row the check box sits in: records what the box hands over.
class RecordingRowView final : public ns::View {
 public:
  using ns::View::View;
  // The events are kept in order of arrival, because the row must get the press before the drag.
  void mouseDown(const objc::Ref<ns::Event>& event) override { received.emplace_back("down", event); }
  void mouseDragged(const objc::Ref<ns::Event>& event) override { received.emplace_back("dragged", event); }
  std::vector<std::pair<std::string, objc::Ref<ns::Event>>> received;
};

namespace {

using objc::Ref;

class VXSSHCipherDraggableCheckboxTests : public ::testing::Test {
 protected:
  // The box goes inside the row so that its superview is the recorder of handed-over events.
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    window_->contentView()->addSubview(row_);
    row_->addSubview(box_);
    box_->setTarget(recorder_);
    box_->setAction("toggled:");
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 200, 100});
  Ref<RecordingRowView> row_ = std::make_shared<RecordingRowView>(ns::Rect{0, 0, 200, 60});
  // The box covers 20 to 40 on both axes, so a press at {30, 30} is in its middle.
  Ref<VXSSHCipherDraggableCheckbox> box_ = VXSSHCipherDraggableCheckbox::make({20, 20, 20, 20});
  Ref<CheckboxActionRecorder> recorder_ = std::make_shared<CheckboxActionRecorder>();
};

TEST_F(VXSSHCipherDraggableCheckboxTests, GesturesToggleOrHandTheDragToTheRow) {
  struct Gesture {
    const char* name;
    std::vector<ns::Point> drags;
    // Empty where the box gives up the gesture before any release.
    std::optional<ns::Point> release;
    bool toggles;
    bool handsOver;
  };
  // Moving from y 30 to 24.5 is 5.5 points and crosses the threshold, while 30 to 35 is exactly 5
  // and does not. In the last row x 45 lies past the box's right edge at 40, so the release is no
  // click although the drags stayed short.
  const std::vector<Gesture> gestures = {
      {"click", {}, ns::Point{30, 30}, true, false},
      {"3 points then release inside", {{30, 30}, {33, 30}}, ns::Point{33, 30}, true, false},
      {"more than 5 in x", {{30, 30}, {35.5, 30}}, std::nullopt, false, true},
      {"more than 5 in y", {{30, 30}, {30, 24.5}}, std::nullopt, false, true},
      {"exactly 5 in both", {{30, 30}, {35, 35}}, ns::Point{35, 35}, true, false},
      {"measured from the first drag", {{36, 30}, {39, 30}}, ns::Point{39, 30}, true, false},
      {"release outside under the threshold", {{30, 30}, {33, 30}}, ns::Point{45, 30}, false, false},
  };
  for (const auto& g : gestures) {
    SCOPED_TRACE(g.name);
    // State, count and received events are shared by all gestures, so each starts from a cleared
    // set.
    box_->setState(ns::ControlState::off);
    recorder_->count = 0;
    row_->received.clear();
    // Pressing enters the tracking loop, so what it is to read must be waiting already.
    for (const auto& point : g.drags) driver_.queueDragAt(window_, point);
    if (g.release) driver_.queueReleaseAt(window_, *g.release);
    driver_.pressAt(window_, {30, 30});
    // A handed-over gesture ends for the box at the crossing drag, with no release queued; the
    // button is let go here.
    if (g.handsOver) driver_.releaseAt({30, 30});
    EXPECT_EQ(box_->state(), g.toggles ? ns::ControlState::on : ns::ControlState::off);
    EXPECT_EQ(recorder_->count, g.toggles ? 1 : 0);
    ASSERT_EQ(row_->received.size(), g.handsOver ? 2u : 0u);
    if (g.handsOver) {
      EXPECT_EQ(row_->received[0].first, "down");
      EXPECT_EQ(row_->received[0].second->type(), ns::Event::Type::leftMouseDown);
      EXPECT_EQ(row_->received[1].first, "dragged");
      // The drag passed on is the one that crossed the threshold, not the one that set the origin.
      EXPECT_EQ(row_->received[1].second->locationInWindow(), g.drags.back());
    }
  }
}

TEST_F(VXSSHCipherDraggableCheckboxTests, MixedBecomesOnAndADisabledBoxIgnoresThePress) {
  box_->setAllowsMixedState(true);
  box_->setState(ns::ControlState::mixed);
  driver_.queueReleaseAt(window_, {30, 30});
  driver_.pressAt(window_, {30, 30});
  EXPECT_EQ(box_->state(), ns::ControlState::on);

  // A disabled box returns before it reads the queue, so drags 10 points apart reach neither it
  // nor the row.
  box_->setEnabled(false);
  driver_.queueDragAt(window_, {30, 30});
  driver_.queueDragAt(window_, {40, 30});
  driver_.pressAt(window_, {30, 30});
  EXPECT_EQ(box_->state(), ns::ControlState::on);
  // The one action is from the first press, on the mixed box.
  EXPECT_EQ(recorder_->count, 1);
  EXPECT_TRUE(row_->received.empty());
}

TEST_F(VXSSHCipherDraggableCheckboxTests, AWindowThatGoesAwayEndsTheTrackingWithoutAClick) {
  // Scheduled before the press, because the press does not return while the box tracks. With no
  // event queued, the loop can end only through the window going away.
  ns::RunLoop::main().perform([this] { window_->orderOut(); });
  driver_.pressAt(window_, {30, 30});
  EXPECT_EQ(box_->state(), ns::ControlState::off);
  EXPECT_EQ(recorder_->count, 0);
}

TEST(VXSSHCipherCategoryTableCellViewTests, AMadeAwokenOrReusedCellHasNoResetTargetOrAction) {
  const auto target = std::make_shared<CheckboxActionRecorder>();
  const auto cell = VXSSHCipherCategoryTableCellView::make({0, 0, 200, 24});
  const auto reset = ns::Button::makeWithTitle("Reset", target, "toggled:");
  cell->setButtonReset(reset);
  // The button was attached with a target and action after the cell was made, so it is this call
  // that has to clear them.
  cell->awakeFromNib();
  EXPECT_EQ(reset->target(), nullptr);
  EXPECT_EQ(reset->action(), std::nullopt);
  // Both are set afresh for each selector, or the second pass would find them already cleared by
  // the first.
  for (const char* selector : {"prepareForReuse", "awakeFromNib"}) {
    reset->setTarget(target);
    reset->setAction("toggled:");
    objc::send(objc::Value(cell), selector);
    EXPECT_EQ(reset->target(), nullptr) << selector;
    EXPECT_EQ(reset->action(), std::nullopt) << selector;
  }
  // Builds the cell through the runtime's alloc and initializer, a separate path from make, and
  // checks that the frame arrives.
  const auto made = objc::send<Ref<VXSSHCipherCategoryTableCellView>>(
      objc::send(objc::Value(objc::getClass("VXSSHCipherCategoryTableCellView")), "alloc"), "initWithFrame:",
      ns::Rect{0, 0, 100, 20});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->frame(), (ns::Rect{0, 0, 100, 20}));
}

}  // namespace
