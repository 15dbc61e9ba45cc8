/*
 * Drives timers on the main run loop with a virtual clock, so that a test decides when they become
 * due by calling advance. The clock is shared by the whole process, so the fixture switches it to
 * virtual time before a test and resets it afterwards.
 */
#include "Platform/Dispatch/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/RunLoop.h"

namespace ns {
namespace {

struct VirtualTimerTests : testing::Test {
  VirtualTimerTests() { Clock::shared().useVirtualTime(true); }
  ~VirtualTimerTests() override { Clock::shared().reset(); }
};

TEST_F(VirtualTimerTests, MainLoopTimersFireAsTheClockMovesInOrderWithItsOtherWork) {
  std::vector<std::string> order;
  const auto repeating = Timer::scheduled(0.5, true, [&](const TimerRef&) { order.push_back("tick"); });
  const auto once = Timer::scheduled(0.2, false, [&](const TimerRef&) { order.push_back("once"); });
  Clock::shared().schedule(0.3, [&] { order.push_back("clock"); });
  // At 0.49 the one-off (0.2) and the clock's own item (0.3) have run; the repeating timer is due
  // at 0.5.
  Clock::shared().advance(0.49);
  EXPECT_EQ(order, (std::vector<std::string>{"once", "clock"}));
  EXPECT_FALSE(once->isValid());
  Clock::shared().advance(0.01);
  EXPECT_EQ(order.size(), 3u) << "due after exactly one interval";
  // Time goes from 0.5 to 1.5, which adds the ticks at 1.0 and 1.5.
  Clock::shared().advance(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"once", "clock", "tick", "tick", "tick"}));
  repeating->invalidate();
  Clock::shared().advance(5);
  EXPECT_EQ(order.size(), 5u);
  // The condition stays false, so the loop runs for 10 real milliseconds and reports failure.
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(10)));
  EXPECT_EQ(order.size(), 5u) << "real time does not fire them";
}

TEST_F(VirtualTimerTests, RepeatingIntervalsThatAreNoPositiveNumberBecomeATenthOfAMillisecond) {
  for (const double interval : {0.0, -3.0, std::nan("")})
    EXPECT_EQ(Timer::make(interval, true, [](const TimerRef&) {})->timeInterval(), 0.0001) << interval;
  EXPECT_EQ(Timer::make(std::nan(""), false, [](const TimerRef&) {})->timeInterval(), 0.0001);
  EXPECT_EQ(Timer::make(-3.0, false, [](const TimerRef&) {})->timeInterval(), 0.0) << "a one-off fires on the next pass";
  int ticks = 0;
  const auto timer = Timer::scheduled(std::nan(""), true, [&](const TimerRef&) { ++ticks; });
  // Ten and a half intervals: the extra half keeps rounding from deciding whether the tenth tick
  // is due.
  Clock::shared().advance(0.00105);
  EXPECT_EQ(ticks, 10);
  timer->invalidate();
}

}  // namespace
}  // namespace ns
