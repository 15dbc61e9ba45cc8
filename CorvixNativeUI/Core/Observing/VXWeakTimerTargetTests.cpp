/*
 * Checks that ticks pass through the weak target to a live owner and that the timer stops once
 * there is none. The first tick test goes through the runtime by class name and selector, with a
 * real timer on the main run loop; the second uses the C++ interface and fires by hand. A small
 * owner class, registered with the runtime for these tests, receives the ticks.
 */
#include "CorvixNativeUI/Core/Observing/VXWeakTimerTarget.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using namespace std::chrono_literals;
// The upper limit of a wait, not its usual length: runUntil is given a condition that normally
// holds long before.
constexpr auto patience = 10s;

// An owner that counts its ticks; the count outlives the owner.
class TickingOwner final : public objc::Object {
 public:
  explicit TickingOwner(std::shared_ptr<int> ticks = std::make_shared<int>(0)) : ticks_(std::move(ticks)) {}
  const objc::Class& objcClass() const override;
  void tick(const ns::TimerRef& timer) {
    // Counts only ticks that arrive with their timer, so a lost argument shows up as a missing
    // tick.
    if (timer) ++*ticks_;
  }

 private:
  std::shared_ptr<int> ticks_;
};

// Makes "tick:" known to the runtime, which objc::send needs to find the method from the
// selector's text.
const objc::ClassRegistration ownerRegistration{{
    .name = "VXWeakTimerTargetTestsOwner",
    .instanceMethods = {{"tick:", &TickingOwner::tick}},
}};

const objc::Class& TickingOwner::objcClass() const { return ownerRegistration.cls(); }

TEST(VXWeakTimerTargetTests, TheTimerSelectorIsTimerAction) {
  EXPECT_EQ(VXWeakTimerTarget::actionSelectorForTimer(), "timer_action:");
  EXPECT_EQ(objc::send<std::string>(objc::Value(&objc::requireClass("VXWeakTimerTarget")), "actionSelectorForTimer"),
            "timer_action:");
}

TEST(VXWeakTimerTargetTests, TicksReachTheOwnerUntilItIsGoneThenTheTimerStops) {
  auto ticks = std::make_shared<int>(0);
  auto owner = std::make_shared<TickingOwner>(ticks);
  auto target = objc::send(objc::Value(&objc::requireClass("VXWeakTimerTarget")), "initWithTarget:actionSelector:",
                           owner, "tick:");
  EXPECT_EQ(objc::send<std::string>(target, "actionSelector"), "tick:");
  const auto timer = objc::send<ns::TimerRef>(objc::Value(&objc::requireClass("NSTimer")),
                                              "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", 0.001,
                                              target, VXWeakTimerTarget::actionSelectorForTimer(), objc::Value(), true);
  // Watches the weak target itself, to tell later whether the timer has let go of it.
  std::weak_ptr<objc::Object> watchTarget = *target.object();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return *ticks >= 2; }, patience));
  // The test's own pointer is the only strong one, so neither the timer nor the target between
  // them keeps the owner alive.
  EXPECT_EQ(owner.use_count(), 1);

  owner.reset();
  // Read after the owner is gone, so any further increase would mean a tick had reached it.
  const int ticksWhenGone = *ticks;
  // No one invalidates the timer by hand; the next tick finds no owner and does it.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !timer->isValid(); }, patience));
  EXPECT_EQ(*ticks, ticksWhenGone);
  // The invalidated timer let go of the weak target, which nothing else holds now.
  target = objc::Value();
  EXPECT_TRUE(watchTarget.expired());
}

TEST(VXWeakTimerTargetTests, ATargetWithoutOwnerInvalidatesTheTimerAtOnce) {
  auto owner = std::make_shared<TickingOwner>();
  auto target = VXWeakTimerTarget::make(owner, "tick:");
  EXPECT_EQ(target->target(), owner);
  // With an interval of 60 seconds no scheduled tick comes in between; the one below is fired by
  // hand.
  auto timer = ns::Timer::make(60, objc::Value(target), VXWeakTimerTarget::actionSelectorForTimer(), objc::Value(), true);
  target->setTarget(nullptr);
  timer->fire();
  EXPECT_FALSE(timer->isValid());
}

TEST(VXWeakTimerTargetDeathTests, ThePlainInitializerIsNotAvailable) {
  // The parentheses are escaped because the expected message is a regular expression.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXWeakTimerTarget")), "init"),
               "VXWeakTimerTarget: init\\(\\) has not been implemented");
}

}  // namespace
