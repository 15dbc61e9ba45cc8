/*
 * Drives the shared colour panel and the colour wells largely through Objective-C messages, so the
 * selector tables are tested along with the C++ methods. Small recording objects act as observer,
 * target and window delegate, and the tests read back what reached them. The panel is one object
 * for the whole process, so its state outlives a test: the fixture restores part of it, and a test
 * that adds an observer or sets the panel's target undoes that itself.
 */
#include "Platform/AppKit/ColorPanel.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorSwatch.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// Keeps a copy of each change dictionary, so a test can check both how many notifications came and
// what they carried.
class ColorObserver final : public objc::Object {
 public:
  OBJC_OBJECT
  std::vector<objc::Dictionary> changes;
};

// Adds 1 for colorChanged: and 10 for changeColor:, so the total tells which action arrived.
class WellTarget final : public objc::Object {
 public:
  OBJC_OBJECT
  int actions = 0;
};

OBJC_CLASS(ColorObserver, "ColorPanelTestsObserver",
           .instanceMethods = {{"observeValueForKeyPath:ofObject:change:context:",
                                [](ColorObserver& o, const std::string&, const objc::Value&, const objc::Dictionary& change,
                                   const objc::Value&) { o.changes.push_back(change); }}});
OBJC_CLASS(WellTarget, "ColorPanelTestsWellTarget",
           .instanceMethods = {{"colorChanged:", [](WellTarget& t, const objc::Value&) { ++t.actions; }},
                               {"changeColor:", [](WellTarget& t, const objc::Value&) { t.actions += 10; }}});

namespace {

class ColorPanelTests : public testing::Test {
 protected:
  // The picker mode lives on in the shared panel; without the reset to wheel, a test that expects
  // the first toolbar item to be selected would depend on what ran before it.
  void TearDown() override {
    ColorWell::deactivateAll();
    ColorPanel::shared()->setMode(ColorPanel::wheel);
    Application::shared()->reset();
  }
};

// Depth-first search below the given view, which is not itself tested; returns the first swatch in
// subview order, or null when the subtree has none.
objc::Ref<View> findSwatch(const objc::Ref<View>& view) {
  for (const auto& child : view->subviews()) {
    if (std::dynamic_pointer_cast<ColorSwatch>(child)) return child;
    if (auto found = findSwatch(child)) return found;
  }
  return nullptr;
}

TEST_F(ColorPanelTests, TheSharedPanelIsOneFloatingWindowWithPickerButtonsAndASwatchInside) {
  const objc::Value cls(&ColorPanel::runtimeClass());
  const auto panel = objc::send<objc::Ref<ColorPanel>>(cls, "sharedColorPanel");
  EXPECT_EQ(panel, ColorPanel::shared());
  EXPECT_TRUE(objc::send<bool>(cls, "sharedColorPanelExists"));
  EXPECT_EQ(panel->level(), Window::floatingLevel);
  const auto swatch = findSwatch(panel->contentView());
  ASSERT_TRUE(swatch);
  EXPECT_EQ(swatch->objcClass().name(), "NSColorSwatch");
  EXPECT_NE(swatch->superview(), panel->contentView()) << "a few levels down";
  objc::send(objc::Value(swatch), "updateSwatch");
  EXPECT_EQ(std::static_pointer_cast<ColorSwatch>(swatch)->updateCount(), 1);

  const auto& items = panel->toolbar()->items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(panel->toolbar()->selectedItemIdentifier(), items[0]->itemIdentifier());
  for (const auto& item : items) {
    EXPECT_TRUE(item->image());
    EXPECT_TRUE(item->toolTip());
    EXPECT_EQ(item->target(), panel);
  }
  // Replays a click on the button: the item's own action goes to its target with the item as
  // argument, from which the panel finds the mode.
  objc::send(objc::Value(items[1]->target()), *items[1]->action(), items[1]);
  EXPECT_EQ(panel->mode(), ColorPanel::rgb) << "the sliders button switches the picker";
  EXPECT_EQ(panel->toolbar()->selectedItemIdentifier(), items[1]->itemIdentifier());
  panel->setMode(42);
  EXPECT_EQ(panel->mode(), ColorPanel::rgb) << "an unknown mode is refused";
}

TEST_F(ColorPanelTests, ColourChangesReachObserversAndNilIsRefused) {
  const auto& panel = ColorPanel::shared();
  const auto observer = std::make_shared<ColorObserver>();
  objc::send(objc::Value(panel), "addObserver:forKeyPath:options:context:", observer, "color",
             KeyValueObservers::optionNew, objc::Value());
  const auto green = Color::makeSRGB(0, 1, 0, 1);
  panel->setColor(green);
  panel->setColor(nullptr);
  EXPECT_EQ(panel->color(), green);
  // One change, not two: green was reported, while the nil call neither altered the colour nor
  // notified.
  ASSERT_EQ(observer->changes.size(), 1u);
  ASSERT_TRUE(observer->changes[0].at("new").object());
  EXPECT_EQ(*observer->changes[0].at("new").object(), green);
  objc::send(objc::Value(panel), "removeObserver:forKeyPath:", observer, "color");
  panel->setColor(Color::white());
  EXPECT_EQ(observer->changes.size(), 1u);
}

TEST_F(ColorPanelTests, ActiveWellsFollowPicksAndAClickGoesThroughActivate) {
  const auto window = Window::make({0, 0, 200, 100});
  const auto first = ColorWell::make({0, 0, 40, 20}), second = ColorWell::make({50, 0, 40, 20});
  window->contentView()->addSubview(first);
  window->contentView()->addSubview(second);
  const auto target = std::make_shared<WellTarget>();
  first->setTarget(target);
  first->setAction("colorChanged:");
  first->setColor(Color::makeSRGB(0.5, 0.5, 0.5, 1));

  // Takes the click's route: an enabled, inactive well sends itself activate: with YES, which
  // hands its colour to the panel and orders the panel front.
  objc::send(objc::Value(first), "performClick:", objc::Value());
  EXPECT_TRUE(first->isActive());
  EXPECT_EQ(ColorPanel::shared()->color(), first->color()) << "the panel shows the well's colour";
  EXPECT_TRUE(ColorPanel::shared()->isVisible());
  const auto blue = Color::makeSRGB(0, 0, 1, 1);
  ColorPanel::shared()->pick(blue);
  EXPECT_EQ(first->color(), blue);
  // A total of 1 means the pick sent the well's colorChanged: once and no changeColor: reached
  // this target, which would have added 10.
  EXPECT_EQ(target->actions, 1);

  objc::send(objc::Value(second), "activate:", true);
  EXPECT_FALSE(first->isActive()) << "exclusive activation puts the other away";
  // Not exclusive, so the second well stays active and both are counted.
  objc::send(objc::Value(first), "activate:", false);
  EXPECT_EQ(ColorWell::activeWells().size(), 2u);
  objc::send(objc::Value(&ColorWell::runtimeClass()), "_deactivateAllColorWells");
  EXPECT_TRUE(ColorWell::activeWells().empty());
  ColorPanel::shared()->pick(Color::white());
  EXPECT_EQ(first->color(), blue) << "an inactive well keeps its colour";
}

TEST_F(ColorPanelTests, APickGoesToTheTargetOrAsChangeColorAlongTheKeyWindowsChain) {
  const auto& panel = ColorPanel::shared();
  EXPECT_TRUE(objc::send<bool>(objc::Value(panel), "showsAlpha"));
  objc::send(objc::Value(panel), "setShowsAlpha:", false);
  EXPECT_FALSE(panel->showsAlpha());
  panel->setShowsAlpha(true);

  const auto window = Window::make({0, 0, 200, 100});
  const auto chain = std::make_shared<WellTarget>();
  // The delegate takes part in the key window's responder chain, so an action sent without a
  // target can reach it.
  window->setDelegate(chain);
  window->makeKeyAndOrderFront();
  panel->pick(Color::white());
  EXPECT_EQ(chain->actions, 10) << "no target: changeColor: along the key window's chain";

  const auto target = std::make_shared<WellTarget>();
  objc::send(objc::Value(panel), "setTarget:", target);
  objc::send(objc::Value(panel), "setAction:", "colorChanged:");
  panel->pick(Color::black());
  EXPECT_EQ(target->actions, 1);
  EXPECT_EQ(chain->actions, 10);
  // The fixture does not clear these two, so they are put back here before another test uses the
  // shared panel.
  panel->setTarget(nullptr);
  panel->setAction(std::nullopt);
}

}  // namespace
}  // namespace ns
