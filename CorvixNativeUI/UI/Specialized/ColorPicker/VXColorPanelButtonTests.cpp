/*
 * Drives a colour panel button in a window with simulated presses, drags, drops and picks, and
 * checks the swatch, the popover, the shared panel and the delegate. The fixture gives each test a
 * fresh window, a teal button and a foreign delegate that appends the colours it is told of to
 * heard_. The colour panel, the shown popovers and the begun dragging sessions are shared between
 * tests, so popovers are closed after each test and old sessions are forgotten before new ones are
 * counted. A press reads its events while it runs, so its drags and release are queued before it
 * starts.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPanelButton.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/ColorArchiving.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// A nil on either side counts as different, so a missing colour fails the check instead of being
// dereferenced.
bool same(const Ref<ns::Color>& a, const Ref<ns::Color>& b) { return a && b && a->isEqual(objc::Value(b)); }

class VXColorPanelButtonTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->contentView()->addSubview(button_);
    window_->makeKeyAndOrderFront();
    button_->setColor(teal_);
    // Set by message, because the delegate is a foreign object and not a C++
    // VXColorPanelButtonDelegate.
    objc::send(objc::Value(button_), "setDelegate:", delegate_);
  }
  // A popover left open would still be in the shared list and be found by shownPopover in the next
  // test.
  void TearDown() override { UserDriver::clickOutsidePopovers(); }

  // A press at the point whose drags and release were queued first.
  void press(std::vector<ns::Point> drags, ns::Point release) {
    for (const auto& point : drags) driver_.queueDragAt(window_, point);
    driver_.queueReleaseAt(window_, release);
    // The point lies inside the button, whose frame runs from 20 to 48 on both axes.
    driver_.pressAt(window_, {30, 30});
  }
  static Ref<ns::Popover> shownPopover() {
    // Takes the last popover in the list, or nil when none is shown, so the result can be tested
    // as a condition.
    const auto shown = ns::Popover::shownPopovers();
    return shown.empty() ? nullptr : shown.back();
  }
  Ref<ns::Pasteboard> colourPasteboard(const Ref<ns::Color>& color) {
    const auto pasteboard = ns::Pasteboard::make();
    pasteboard->writeObjects({objc::Value(color)});
    return pasteboard;
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 300, 200});
  Ref<VXColorPanelButton> button_ = VXColorPanelButton::make({20, 20, 28, 28});
  Ref<ns::Color> teal_ = ns::Color::makeSRGB(0, 0.5, 0.5, 1);
  std::vector<Ref<ns::Color>> heard_;
  // heard_ is declared before this member and so is destroyed after it, which matters because the
  // handler writes into it.
  Ref<objc::ForeignObject> delegate_ = objc::ForeignObject::make(
      {"VXColorPanelButtonDelegate"}, [this](objc::Selector, std::span<const objc::Value> args) {
        // The arguments follow the selector colorPanelButton:didChangeColor:, so the button is
        // args[0] and the colour args[1].
        heard_.push_back(objc::from<Ref<ns::Color>>(args[1]));
        return objc::Value();
      });
};

TEST_F(VXColorPanelButtonTests, AClickOpensThePanelInAPopoverAndPicksReachTheDelegate) {
  const auto& panel = ns::ColorPanel::shared();
  // A visible floating panel and an active colour well are set up first, so that the click has
  // something to put away and to deactivate.
  panel->makeKeyAndOrderFront();
  const auto well = ns::ColorWell::make({100, 20, 44, 24});
  window_->contentView()->addSubview(well);
  well->activate(true);

  press({}, {30, 30});
  const auto popover = shownPopover();
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover, button_->colorPanelPopover());
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::semitransient);
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxX);
  EXPECT_EQ(popover->positioningView(), button_);
  EXPECT_EQ(popover->contentViewController(), button_->colorPanelViewController());
  EXPECT_FALSE(panel->isVisible()) << "the floating panel is put away";
  EXPECT_FALSE(well->isActive());
  EXPECT_TRUE(button_->colorView()->isSelected());
  EXPECT_TRUE(same(panel->color(), teal_));
  EXPECT_TRUE(heard_.empty()) << "the panel taking the colour is not echoed";
  EXPECT_EQ(button_->state(), ns::ControlState::on);

  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  UserDriver::pickColor(red);
  EXPECT_TRUE(same(button_->color(), red));
  EXPECT_TRUE(same(button_->colorView()->color(), red));
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_TRUE(same(heard_[0], red));

  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(button_->colorView()->isSelected());
  EXPECT_EQ(panel->contentView()->window(), panel) << "the panel has its content back";
  // With the popover closed, a pick in the shared panel must no longer reach the button, so the
  // count stays at one.
  UserDriver::pickColor(teal_);
  EXPECT_EQ(heard_.size(), 1u);

  button_->setPreferredPopoverEdge(static_cast<std::uint64_t>(ns::RectEdge::minY));
  press({}, {30, 30});
  ASSERT_TRUE(shownPopover());
  EXPECT_NE(shownPopover(), popover) << "each opening a new popover";
  EXPECT_EQ(shownPopover()->preferredEdge(), ns::RectEdge::minY);
  EXPECT_EQ(button_->state(), ns::ControlState::off) << "two clicks, the state as before";
}

TEST_F(VXColorPanelButtonTests, ReleasesOutsideSmallDragsAndLongDragsAsTheThresholdSays) {
  // The release at {100, 100} is outside the button's frame, so the press ends without a click and
  // the state does not toggle.
  press({}, {100, 100});
  EXPECT_FALSE(shownPopover());
  EXPECT_EQ(button_->state(), ns::ControlState::off);

  // Within 5 points of the first drag event, then a release inside: a click.
  press({{31, 31}, {36, 36}, {26, 26}}, {30, 30});
  EXPECT_TRUE(shownPopover());
  UserDriver::clickOutsidePopovers();

  // The first drag event never drags, however far; 6 points right of it does.
  ns::DraggingSession::forgetBegun();
  // The first drag event at {200, 150} only sets the starting point; {206, 150} is 6 points from
  // it and begins the session. No popover may open, although the queued release lies inside the
  // button.
  press({{200, 150}, {206, 150}}, {30, 30});
  EXPECT_FALSE(shownPopover());
  const auto sessions = ns::DraggingSession::begun();
  ASSERT_EQ(sessions.size(), 1u);
  const auto& items = sessions[0]->draggingItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->draggingFrame(), (ns::Rect{0, 0, 16, 16}));
  ASSERT_TRUE(items[0]->image());
  EXPECT_EQ(items[0]->image()->size(), (ns::Size{16, 16}));
  EXPECT_EQ(sessions[0]->sourceOperationMask(ns::DraggingContext::outsideApplication), ns::DragOperation::generic);
  EXPECT_EQ(sessions[0]->sourceOperationMask(ns::DraggingContext::withinApplication), ns::DragOperation::generic);
  const auto dragged = sessions[0]->draggingPasteboard()->pasteboardItems();
  ASSERT_EQ(dragged.size(), 1u);
  // The colour travels as a property list under the colour type, so it is decoded again before it
  // is compared.
  EXPECT_TRUE(same(ns::colorFromPasteboardPropertyList(dragged[0]->propertyListForType(ns::PasteboardTypeColor)), teal_));
  driver_.releaseAt({30, 30});
}

TEST_F(VXColorPanelButtonTests, DropsAndSetColourChangeTheSwatchAndTheDelegateOnlyWhileOpen) {
  const auto plum = ns::Color::makeSRGB(0.5, 0, 0.5, 1);
  // A drop changes the colour and the swatch, but while the popover is closed the delegate hears
  // nothing of it.
  EXPECT_EQ(driver_.drop(colourPasteboard(plum), nullptr, button_, {5, 5}), ns::DragOperation::generic);
  EXPECT_TRUE(same(button_->color(), plum));
  EXPECT_TRUE(same(button_->colorView()->color(), plum));
  EXPECT_TRUE(heard_.empty());

  const auto& panel = ns::ColorPanel::shared();
  const auto before = panel->color();
  button_->setColor(teal_);
  EXPECT_TRUE(same(panel->color(), before)) << "closed: the panel keeps its colour";
  EXPECT_TRUE(heard_.empty());

  press({}, {30, 30});
  ASSERT_TRUE(shownPopover());
  // With the popover open the new colour goes to the shared panel, whose report then comes back
  // and reaches the delegate once.
  button_->setColor(plum);
  EXPECT_TRUE(same(panel->color(), plum));
  ASSERT_EQ(heard_.size(), 1u) << "open: the panel's report";
  EXPECT_TRUE(same(heard_[0], plum));

  // The nil must be refused before anything changes, which the next check confirms by finding plum
  // still in place.
  EXPECT_THROW(button_->setColor(nullptr), ns::Exception);
  EXPECT_TRUE(same(button_->color(), plum));
  button_->setHidden(true);
  EXPECT_FALSE(shownPopover()) << "hiding closes the popover";
}

TEST_F(VXColorPanelButtonTests, ADisabledButtonOrADropWithoutAColourChangesNothing) {
  const auto text = ns::Pasteboard::make();
  text->writeObjects({objc::Value(std::string("not a colour"))});
  EXPECT_EQ(driver_.drop(text, nullptr, button_, {5, 5}), ns::DragOperation::none);
  const auto broken = ns::Pasteboard::make();
  const auto item = ns::PasteboardItem::make();
  // The item has the colour type but bytes that do not decode to a colour, so the type alone must
  // not be enough to accept a drop.
  item->setData(ns::Data::fromString("garbage"), ns::PasteboardTypeColor);
  broken->writeObjects({objc::Value(item)});
  EXPECT_EQ(driver_.drop(broken, nullptr, button_, {5, 5}), ns::DragOperation::none);
  EXPECT_TRUE(same(button_->color(), teal_));

  button_->setEnabled(false);
  ns::DraggingSession::forgetBegun();
  // A disabled button must open nothing, so the message carries no event for it to work with.
  objc::send(objc::Value(button_), "mouseDown:", objc::Value());
  EXPECT_FALSE(shownPopover());
  EXPECT_EQ(driver_.drop(colourPasteboard(ns::Color::white()), nullptr, button_, {5, 5}), ns::DragOperation::none);
  EXPECT_TRUE(same(button_->color(), teal_));

  // This button is never added to a view, so it has no window to take events from.
  const auto loose = VXColorPanelButton::make({0, 0, 28, 28});
  objc::send(objc::Value(loose), "mouseDown:", objc::Value());
  EXPECT_FALSE(shownPopover()) << "no window, no tracking";
}

TEST_F(VXColorPanelButtonTests, APressWhoseWindowGoesAwayEndsWithoutAClick) {
  // The close is queued on the main run loop and runs while the press is being tracked. No release
  // is queued, so the vanished window is what has to end the tracking.
  ns::RunLoop::main().perform([w = window_] { w->close(); });
  driver_.pressAt(window_, {30, 30});
  EXPECT_FALSE(shownPopover());
  EXPECT_EQ(button_->state(), ns::ControlState::off);
}

TEST_F(VXColorPanelButtonTests, TheRuntimeMakesButtonsAndFreeingOneClosesItsPopover) {
  // Made by class name through the runtime, so the registered methods are exercised and not the
  // C++ factory.
  const auto made = objc::send(objc::Value(objc::getClass("VXColorPanelButton")), "initWithFrame:", ns::Rect{0, 0, 28, 28});
  // 2 is the raw value of the maxX edge, the default.
  EXPECT_EQ(objc::send<std::uint64_t>(made, "preferredPopoverEdge"), 2u);
  EXPECT_TRUE(same(objc::send<Ref<ns::Color>>(made, "color"), ns::Color::black()));
  EXPECT_FALSE(objc::send(made, "colorView").isNil());
  EXPECT_TRUE(objc::send(objc::Value(objc::getClass("VXColorPanelButton")), "initWithCoder:", objc::Value()).isNil());

  press({}, {30, 30});
  const auto popover = shownPopover();
  ASSERT_TRUE(popover);
  // The superview and the fixture each hold the button, so both references must go before it is
  // freed. The local popover reference keeps the popover alive for the check that follows.
  button_->removeFromSuperview();
  button_.reset();
  EXPECT_FALSE(popover->isShown());
}

}  // namespace
