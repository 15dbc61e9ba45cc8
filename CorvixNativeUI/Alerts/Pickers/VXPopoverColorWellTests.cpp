/*
 * Clicks colour wells in a window and checks where the shared colour panel's content goes and who
 * hears of a pick. The foreign delegate records selectors and colours in the fixture, so a test
 * can compare what arrived and in which order. Other cases cover handing the panel from one well
 * to the next, the weak list of wells, wells without a window, and creation through the
 * Objective-C runtime. The colour panel is shared by the tests, so TearDown closes the popovers
 * and deactivates the wells to bring its content home.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXPopoverColorWell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/ColorPanel.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

bool holds(const objc::Value& value, const objc::Id& object) {
  // Null when the value holds no object, so nil compares as false instead of being dereferenced.
  const auto* held = value.object();
  return held && *held == object;
}

class VXPopoverColorWellTests : public testing::Test {
 protected:
  void SetUp() override {
    // Adding the wells to the content view is also what puts them in the list of wells in views.
    window->contentView()->addSubview(first);
    window->contentView()->addSubview(second);
    first->setColor(ns::Color::makeSRGB(0.2, 0.4, 0.6, 1));
    window->makeKeyAndOrderFront();
  }
  void TearDown() override {
    // The popovers are semitransient, so a click outside closes them, and closing deactivates
    // their wells.
    UserDriver::clickOutsidePopovers();
    ns::ColorWell::deactivateAll();
  }

  // A managed delegate, recording the wells and colours it hears of.
  objc::Ref<objc::ForeignObject> foreignDelegate() {
    return objc::ForeignObject::make({"CorvixNativeUI.VXPopoverColorWellDelegate"},
                                     [this](objc::Selector selector, std::span<const objc::Value> args) {
                                       calls.push_back(selector.name());
                                       // Argument 0 is the well and argument 1 the colour.
                                       colors.push_back(objc::from<objc::Ref<ns::Color>>(args[1]));
                                       return objc::Value();
                                     });
  }
  static objc::Ref<ns::Popover> shownPopover() {
    const auto shown = ns::Popover::shownPopovers();
    // Two popovers can be open at once, as when a second well is activated; the last in the list
    // is taken.
    return shown.empty() ? nullptr : shown.back();
  }

  UserDriver driver;
  objc::Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
  objc::Ref<VXPopoverColorWell> first = VXPopoverColorWell::make({20, 20, 44, 24});
  objc::Ref<VXPopoverColorWell> second = VXPopoverColorWell::make({100, 20, 44, 24});
  std::vector<std::string> calls;
  std::vector<objc::Ref<ns::Color>> colors;
};

TEST_F(VXPopoverColorWellTests, AClickShowsThePanelInAPopoverAndEachPickReachesTheDelegate) {
  // The well keeps only a weak reference to its delegate, so this local has to live as long as the
  // test needs the calls.
  const auto delegate = foreignDelegate();
  objc::send(objc::Value(first), "setDelegate:", delegate);
  const auto target = ns::View::make();
  first->setTarget(target);
  // A plain view has no such method, so the picks below must also work when the well's action
  // cannot be delivered.
  first->setAction("noSuchAction:");
  driver.click(first);

  const auto popover = shownPopover();
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::semitransient);
  EXPECT_EQ(popover->positioningView(), window->contentView());
  EXPECT_EQ(popover->positioningRect(), first->frame());
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxX);
  EXPECT_EQ(popover->contentViewController(), first->colorPanelViewController());
  EXPECT_EQ(popover->contentSize(), first->colorPanelViewController()->view()->frame().size);
  EXPECT_EQ(ns::ColorPanel::shared()->color(), first->color()) << "the panel takes the well's colour";
  EXPECT_TRUE(calls.empty()) << "giving the panel the well's colour is not reported back";
  // The well's activate does its own work and does not call the base class, so the platform does
  // not count it as active.
  EXPECT_FALSE(first->isActive()) << "never the platform's active well";

  const auto red = ns::Color::makeSRGB(1, 0, 0, 1), green = ns::Color::makeSRGB(0, 1, 0, 1);
  UserDriver::pickColor(red);
  UserDriver::pickColor(green);
  EXPECT_EQ(first->color(), green);
  EXPECT_EQ(calls, (std::vector<std::string>{"colorWell:didChangeColor:", "colorWell:didChangeColor:"}));
  EXPECT_EQ(colors, (std::vector{red, green}));

  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(first->color(), green) << "a click outside keeps the last colour";
  // Closing ran deactivate, which took the content out of the popover and back to the panel.
  EXPECT_EQ(ns::ColorPanel::shared()->contentView()->window(), ns::ColorPanel::shared());
  // The controller lost its delegate on closing, so this third pick leaves the count at two.
  UserDriver::pickColor(red);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(VXPopoverColorWellTests, ActivatingASecondWellTakesThePanelFromTheFirstAndPutsOrdinaryWellsAway) {
  const auto ordinary = ns::ColorWell::make({200, 20, 44, 24});
  window->contentView()->addSubview(ordinary);
  // Sets up the state to be cleared: an active ordinary well with the floating panel on screen.
  ordinary->activate(true);
  ASSERT_TRUE(ordinary->isActive());
  ASSERT_TRUE(ns::ColorPanel::shared()->isVisible());

  driver.click(first);
  EXPECT_FALSE(ordinary->isActive()) << "an active ordinary well is deactivated first";
  EXPECT_FALSE(ns::ColorPanel::shared()->isVisible()) << "the floating panel is ordered out";
  const auto firstPopover = shownPopover();
  const auto content = ns::ColorPanel::shared()->contentView();
  EXPECT_EQ(content->superview(), first->colorPanelViewController()->view());

  driver.click(second);
  EXPECT_TRUE(firstPopover->isShown()) << "deactivating does not close a popover";
  // The first popover is still open but empty, because its controller gave up the panel's content
  // to the second well.
  EXPECT_FALSE(first->colorPanelViewController()->colorView());
  EXPECT_EQ(content->superview(), second->colorPanelViewController()->view());
  UserDriver::pickColor(ns::Color::black());
  EXPECT_EQ(second->color(), ns::Color::black());
  // The first well no longer listens to its controller, so the black pick passes it by.
  EXPECT_NE(first->color(), ns::Color::black());
}

TEST_F(VXPopoverColorWellTests, TheListHoldsWellsWeaklyKeepsDuplicatesAndForgetsWellsThatLeave) {
  const auto count = [](const objc::Ref<VXPopoverColorWell>& well) {
    return std::ranges::count(VXPopoverColorWell::wellsInViews(), well);
  };
  // SetUp already caused one entry by adding the well to the window; this message adds another
  // without any move, which makes two.
  objc::send(objc::Value(first), "viewDidMoveToSuperview");
  EXPECT_EQ(count(first), 2) << "told twice that it moved into a superview";
  // Activating the second well goes through the list and so deactivates the first one twice.
  driver.click(second);
  EXPECT_TRUE(shownPopover()) << "deactivating a well twice is harmless";
  first->removeFromSuperview();
  EXPECT_EQ(count(first), 0) << "leaving removes every entry";

  objc::Weak<VXPopoverColorWell> dropped;
  {
    // The container and the well both go at the end of this scope with no call to remove the well,
    // so a strong entry in the list would keep it alive.
    const auto container = ns::View::make();
    auto well = VXPopoverColorWell::make({0, 0, 10, 10});
    container->addSubview(well);
    dropped = well;
    EXPECT_EQ(count(well), 1);
  }
  EXPECT_TRUE(dropped.expired()) << "a well dropped without leaving its superview is freed";
}

TEST_F(VXPopoverColorWellTests, AWellOutsideAWindowShowsNothing) {
  const auto loose = VXPopoverColorWell::make({0, 0, 10, 10});
  // Here the well has no superview; the second message below reaches it with a superview that has
  // no window. Activation stops early in both cases.
  objc::send(objc::Value(loose), "activate:", true);
  const auto parent = ns::View::make();
  parent->addSubview(loose);
  objc::send(objc::Value(loose), "activate:", true);
  EXPECT_TRUE(ns::Popover::shownPopovers().empty());
  EXPECT_EQ(ns::ColorPanel::shared()->contentView()->window(), ns::ColorPanel::shared());
}

TEST_F(VXPopoverColorWellTests, TheRuntimeMakesWellsAndKnowsTheDelegateOnlyByItsFrameworkName) {
  EXPECT_TRUE(objc::getProtocol("CorvixNativeUI.VXPopoverColorWellDelegate"));
  EXPECT_FALSE(objc::getProtocol("VXPopoverColorWellDelegate"));
  // Sent to the class rather than to an instance, so the runtime makes the well and the
  // initializer only has to set its frame.
  const auto well = objc::send(objc::Value(&VXPopoverColorWell::runtimeClass()), "initWithFrame:", ns::Rect{0, 0, 30, 20});
  EXPECT_TRUE(objc::send<bool>(well, "isKindOfClass:", objc::Value(&ns::ColorWell::runtimeClass())));
  EXPECT_EQ(objc::send<ns::Rect>(well, "frame"), (ns::Rect{0, 0, 30, 20}));
  const auto delegate = foreignDelegate();
  objc::send(well, "setDelegate:", delegate);
  // The getter hands back the very object that was set, not the C++ adapter around it.
  EXPECT_TRUE(holds(objc::send(well, "delegate"), delegate));
}

}  // namespace
