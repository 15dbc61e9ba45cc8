/*
 * Tests the close button in a real window object, with a driver that moves the mouse in and out.
 * The buttons are made by sending initWithFrame: to the class, so the method table is exercised
 * along with the C++ code. The tests cover the plate's colour in both appearances, the events that
 * must clear it, and the rule that one tracking area exists at a time.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarTabCloseButton.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// Each test gets its own driver and window. Members are destroyed in reverse order, so the window
// goes before the driver.
class VXTabBarTabCloseButtonTests : public ::testing::Test {
 protected:
  // A button made through the runtime, in a window.
  Ref<VXTabBarTabCloseButton> makeButton() {
    const auto made = objc::send(objc::Value(objc::getClass("VXTabBarTabCloseButton")), "initWithFrame:",
                                 ns::Rect{10, 10, 16, 16});
    auto button = objc::from<Ref<VXTabBarTabCloseButton>>(made);
    // The button needs a superview in a window, from which it gets its appearance and its visible
    // rectangle.
    window_->contentView()->addSubview(button);
    return button;
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 200, 100}, ns::Window::titled);
};

// The appearance is set on the window, not on the button, so the test also shows that the button
// picks up an inherited one.
TEST_F(VXTabBarTabCloseButtonTests, HoverShowsAPlateThatFollowsTheAppearance) {
  const struct {
    objc::Ref<ns::Appearance> appearance;
    objc::Ref<ns::Color> plate;
  } cases[] = {
      {ns::Appearance::aqua(), ns::Color::makeSRGB(0, 0, 0, 0.1)},
      {ns::Appearance::darkAqua(), ns::Color::makeSRGB(1, 1, 1, 0.15)},
  };
  for (const auto& c : cases) {
    window_->setAppearance(c.appearance);
    // A new button is made for each appearance. The earlier one stays in the window at the same
    // place, below the new one.
    const auto button = makeButton();
    ASSERT_TRUE(button->wantsLayer());
    EXPECT_EQ(button->layer()->cornerRadius(), 2.0);
    EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(objc::Value(ns::Color::clear())));
    driver_.moveMouseInto(button);
    EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(objc::Value(c.plate))) << c.appearance->name();
    // A new layer colour must also mark the button for redrawing.
    EXPECT_TRUE(button->needsDisplay());
    driver_.moveMouseOut(button);
    EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(objc::Value(ns::Color::clear())));
  }
}

// No step here moves the mouse out first, so the plate can't have been cleared by mouseExited.
TEST_F(VXTabBarTabCloseButtonTests, HidingOrMovingWhileHoveredClearsThePlate) {
  const auto button = makeButton();
  const auto clear = objc::Value(ns::Color::clear());
  driver_.moveMouseInto(button);
  objc::send(objc::Value(button), "setHidden:", true);
  EXPECT_TRUE(button->isHidden());
  EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(clear));
  // Showing the button again must not bring the old plate back, although the mouse was not moved
  // away.
  button->setHidden(false);
  EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(clear));

  driver_.moveMouseInto(button);
  objc::send(objc::Value(button), "prepareForReuse");
  EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(clear));
  driver_.moveMouseInto(button);
  const auto other = ns::View::make({0, 0, 50, 50});
  window_->contentView()->addSubview(other);
  // Adding the button to another view takes it out of the first one, which triggers
  // viewDidMoveToSuperview.
  other->addSubview(button);
  EXPECT_TRUE(button->layer()->backgroundColor()->isEqual(clear));
}

// Checks the area's options, rectangle and owner, then that updates and resizing replace it
// instead of adding a second one.
TEST_F(VXTabBarTabCloseButtonTests, OneTrackingAreaOverTheVisibleRectangleReplacedOnUpdateAndResize) {
  const auto button = makeButton();
  const auto area = button->trackingArea();
  ASSERT_NE(area, nullptr);
  // The sum of the three AppKit flags: 1 for entered and exited, 128 for active always and 512 for
  // in visible rect.
  EXPECT_EQ(area->options(), 641u);
  EXPECT_EQ(area->rect(), button->visibleRect());
  EXPECT_EQ(area->owner(), objc::Id(button));
  EXPECT_EQ(button->trackingAreas(), std::vector{area});

  objc::send(objc::Value(button), "updateTrackingAreas");
  // The local reference keeps the old area alive, so a new one can't reuse its address and pass
  // for the same object.
  EXPECT_NE(button->trackingArea(), area);
  EXPECT_EQ(button->trackingAreas(), std::vector{button->trackingArea()});

  // Resized, half of it outside its superview: the area is what can be seen.
  button->setFrame({190, 10, 20, 20});
  EXPECT_EQ(button->trackingAreas().size(), 1u);
  // The button spans 190 to 210 in a content view 200 wide, so 10 of its 20 points are visible.
  // The origin is 0, 0 because the rectangle is in the button's own coordinates.
  EXPECT_EQ(button->trackingArea()->rect(), (ns::Rect{0, 0, 10, 20}));
  EXPECT_EQ(button->trackingArea()->rect(), button->visibleRect());
}

}  // namespace
