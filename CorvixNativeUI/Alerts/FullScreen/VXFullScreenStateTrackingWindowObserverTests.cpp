/*
 * Tests the observer and its synchronous toggle against a window whose answer to toggleFullScreen
 * is set in advance. The tests cover the toggle's result and duration in virtual time, the
 * delivery of repeated states until the observer is released, and the refusal of bad arguments.
 * Some calls go through selectors on the registered class, so the runtime registration is
 * exercised along with the C++ code.
 */
#include "CorvixNativeUI/Alerts/FullScreen/VXFullScreenStateTrackingWindowObserver.h"

#include <gtest/gtest.h>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Answer = ns::Window::FullScreenAnswer;

// False when nothing is thrown as well as when the exception has another name; an exception of
// another type passes through to the test framework.
bool raisesInvalidArgument(const std::function<void()>& call) {
  try {
    call();
  } catch (const ns::Exception& e) {
    return e.name() == "NSInvalidArgumentException";
  }
  return false;
}

class VXFullScreenStateTrackingWindowObserverTests : public ::testing::Test {
 protected:
  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
};

TEST_F(VXFullScreenStateTrackingWindowObserverTests, TheToggleAnswersAsTheWindowDidOnTheModelsClock) {
  struct Case {
    Answer answer;
    bool result;
    bool waitsTheWholeLimit;
  };
  // The last two rows both wait out the limit but differ in result: a window that only begins has
  // reported willEnter, while one that ignores the toggle has reported nothing.
  for (const auto& c : std::vector<Case>{{Answer::transitions, true, false},
                                         {Answer::fails, false, false},
                                         {Answer::ignores, false, true},
                                         {Answer::onlyBegins, true, true}}) {
    window_->setFullScreenAnswer(c.answer);
    // Switched before start is read, so that both readings are taken in virtual time.
    ns::Clock::shared().useVirtualTime(true);
    const double start = ns::Clock::shared().now();
    EXPECT_EQ(VXFullScreenStateTrackingWindowObserver::tryTogglingFullScreenSynchronously(window_, objc::Value()),
              c.result);
    const double waited = ns::Clock::shared().now() - start;
    if (c.waitsTheWholeLimit) {
      // The lower bound allows for rounding in the summed slices; the upper one for an overshoot,
      // as the limit is checked between slices.
      EXPECT_GE(waited, 4.0 - 1e-9);
      EXPECT_LT(waited, 4.2);
    } else {
      EXPECT_LT(waited, 0.2);
    }
  }
}

TEST_F(VXFullScreenStateTrackingWindowObserverTests, RepeatsReachTheHandlerAndAFreedObserverHearsNothing) {
  std::vector<std::int64_t> states;
  auto observer = objc::send<Ref<VXFullScreenStateTrackingWindowObserver>>(
      objc::Value(objc::getClass("VXFullScreenStateTrackingWindowObserver")), "initWithWindow:stateDidChangeHandler:",
      window_, std::function<void(std::int64_t)>([&](std::int64_t state) { states.push_back(state); }));
  ASSERT_NE(observer, nullptr);
  window_->setFullScreenAnswer(Answer::onlyBegins);
  window_->toggleFullScreen({});
  window_->toggleFullScreen({});
  ASSERT_TRUE(driver_.waitUntil([&] { return states.size() == 2; }));
  // Both toggles report willEnter, raw value 1, which shows that an unchanged state is not
  // filtered out.
  EXPECT_EQ(states, (std::vector<std::int64_t>{1, 1}));

  observer.reset();
  window_->toggleFullScreen({});
  // The condition never holds, so the loop runs for the whole 20 ms and gives a late delivery time
  // to show up.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(VXFullScreenStateTrackingWindowObserverTests, BadInputFromTheBridgeRaisesAndChangesNothing) {
  const objc::Value cls(objc::getClass("VXFullScreenStateTrackingWindowObserver"));
  const auto handler = std::function<void(std::int64_t)>([](std::int64_t) {});
  EXPECT_TRUE(raisesInvalidArgument([&] { objc::send(cls, "initWithWindow:stateDidChangeHandler:", objc::Value(), handler); }));
  EXPECT_TRUE(
      raisesInvalidArgument([&] { objc::send(cls, "initWithWindow:stateDidChangeHandler:", window_, objc::Value()); }));

  const auto observer = VXFullScreenStateTrackingWindowObserver::make(window_, handler);
  // Starts from a state other than the default, so a refused call that reset or overwrote it would
  // show.
  observer->setFullScreenState(2);
  // These lie just above and just below the accepted range of 0 to 6.
  for (const std::int64_t raw : {7, -1})
    EXPECT_TRUE(raisesInvalidArgument([&] { objc::send(objc::Value(observer), "setFullScreenState:", raw); })) << raw;
  EXPECT_EQ(observer->fullScreenState(), 2);
}

}  // namespace
