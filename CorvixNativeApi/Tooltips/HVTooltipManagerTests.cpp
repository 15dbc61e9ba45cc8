/*
 * Drives the tooltip manager mostly through message sends, as a caller that knows the selectors
 * would, and checks the tooltips it hands back directly. A fixture supplies a window with two
 * identified views, a mouse and clock driver, and a captured system log. The tests cover passing
 * settings on, replacing, removing and refusing.
 */
#include "CorvixNativeApi/Tooltips/HVTooltipManager.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

class HVTooltipManagerTests : public testing::Test {
 protected:
  void SetUp() override {
    // The sink captures the fixture, so TearDown has to clear it before the log vector is
    // destroyed.
    ns::setSystemLogSink([this](std::string_view line) { log.emplace_back(line); });
    driver.advanceClock(0);
    for (const auto& view : {first, second}) window->contentView()->addSubview(view);
    first->setIdentifier("first");
    second->setIdentifier("second");
  }
  void TearDown() override { ns::setSystemLogSink(nullptr); }

  // The footer is sent as nil. The result is null when the manager refuses the view, which the
  // last test relies on.
  objc::Ref<HVTooltip> add(const objc::Ref<ns::View>& view, const char* title) {
    return objc::from<objc::Ref<HVTooltip>>(
        objc::send(manager, "addTooltipWithTitle:content:footer:forView:", title, "content", objc::Value(), view));
  }

  UserDriver driver;
  std::vector<std::string> log;
  const objc::Value manager = objc::send(objc::Value(&objc::requireClass("HVTooltipManager")), "new");
  const objc::Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
  const objc::Ref<ns::View> first = ns::View::make({0, 0, 100, 30});
  const objc::Ref<ns::View> second = ns::View::make({0, 50, 100, 30});
};

TEST_F(HVTooltipManagerTests, TheManagersSettingsReachEveryTooltipItHolds) {
  EXPECT_TRUE(objc::send<bool>(manager, "isEnabled"));
  EXPECT_EQ(objc::send<double>(manager, "showDelay"), 1.0);
  EXPECT_EQ(objc::send<double>(manager, "hideDelay"), 0.5);
  objc::send(manager, "setShowDelay:", 0.25);
  // Added after the delay was set, so 0.25 can only come from the copy made on adding; the later
  // changes to 2.0 and 0.75 test the update of tooltips already held.
  const auto a = add(first, "A");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isEnabled()) << "enabled by the manager";
  EXPECT_EQ(a->showDelay(), 0.25);
  const auto b = add(second, "B");
  objc::send(manager, "setIsEnabled:", false);
  objc::send(manager, "setShowDelay:", 2.0);
  objc::send(manager, "setHideDelay:", 0.75);
  for (const auto& tooltip : {a, b}) {
    EXPECT_FALSE(tooltip->isEnabled());
    EXPECT_EQ(tooltip->showDelay(), 2.0);
    EXPECT_EQ(tooltip->hideDelay(), 0.75);
  }
  EXPECT_FALSE(HVTooltip::make()->isEnabled()) << "a tooltip made alone starts disabled";
}

TEST_F(HVTooltipManagerTests, ASecondTooltipForAViewReplacesTheFirstHiddenAndUnbound) {
  const auto old = add(first, "old");
  old->showRelativeToView(first);
  ASSERT_TRUE(old->popover()->isShown());
  const auto replacement = HVTooltip::make(std::string("new"));
  objc::send(manager, "addTooltip:forView:", replacement, first);
  EXPECT_FALSE(old->popover()->isShown());
  EXPECT_EQ(old->boundView(), nullptr);
  EXPECT_EQ(replacement->boundView(), first);
  // Exactly one area shows that the old tooltip took its own away and the new one added its own;
  // the owner check tells which is left.
  ASSERT_EQ(first->trackingAreas().size(), 1u);
  EXPECT_EQ(first->trackingAreas()[0]->owner(), replacement);
  EXPECT_EQ(*first->trackingAreas()[0]->userInfo().at(HVTooltip::viewIdentifierKey).string(), "first");
}

TEST_F(HVTooltipManagerTests, RemovingATooltipUnbindsItAndItsPendingShowLapses) {
  const auto tooltip = add(first, "A");
  // Entering and moving with no time between them falls within the resting window, so a show is
  // due after the default delay of 1.0. Advancing by 2 goes well past it, and the popover must
  // still be closed.
  driver.moveMouseInto(first);
  driver.moveMouseWithin(first);
  objc::send(manager, "removeTooltipForView:", first);
  EXPECT_TRUE(first->trackingAreas().empty());
  driver.advanceClock(2);
  EXPECT_FALSE(tooltip->popover()->isShown());
  // The entry is already gone and the second call has no view; both return early without effect.
  objc::send(manager, "removeTooltipForView:", first);
  objc::send(manager, "removeTooltipForView:", objc::Value());
}

TEST_F(HVTooltipManagerTests, AViewWithoutAnIdentifierOrAMissingTooltipIsRefusedWithALogLine) {
  const auto anonymous = ns::View::make({0, 0, 10, 10});
  EXPECT_FALSE(add(anonymous, "A"));
  EXPECT_FALSE(anonymous->identifier()) << "the caller's view is left as it was";
  EXPECT_TRUE(anonymous->trackingAreas().empty());
  objc::send(manager, "addTooltip:forView:", objc::Value(), first);
  objc::send(manager, "addTooltip:forView:", HVTooltip::make(), objc::Value());
  EXPECT_TRUE(first->trackingAreas().empty());
  // One line for each refusal: the view without an identifier, the missing tooltip and the missing
  // view. The first is the one compared in full.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "HVTooltipManager: the view has no identifier, so it cannot be given a tooltip");
}

}  // namespace
