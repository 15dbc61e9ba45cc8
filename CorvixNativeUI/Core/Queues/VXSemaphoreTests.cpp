/*
 * Exercises the semaphore through its runtime selectors and its C++ methods, and vx_with over a
 * bare dispatch semaphore. Where other threads take part, a second semaphore tells the test that
 * they are done, and the wait on it has a time-out so that a stuck thread shows as a failed
 * expectation.
 */
#include "CorvixNativeUI/Core/Queues/VXSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "CorvixNativeUI/Core/Queues/DispatchSemaphoreAdditions.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Send.h"

namespace {

using namespace std::chrono_literals;
using WaitResult = VXSemaphore::WaitResult;

objc::Value makeSemaphore(std::int64_t value) {
  return objc::send(objc::Value(&objc::requireClass("VXSemaphore")), "initWithValue:", value);
}

TEST(VXSemaphoreTests, WaitResultsCrossAsTheirNumbers) {
  EXPECT_EQ(VXSemaphore::makeWaitResult(0), WaitResult::success);
  EXPECT_EQ(VXSemaphore::makeWaitResult(1), WaitResult::timedOut);
  EXPECT_FALSE(VXSemaphore::makeWaitResult(2));
  EXPECT_FALSE(VXSemaphore::makeWaitResult(-1));
}

TEST(VXSemaphoreTests, TimeOutsOfZeroOrLessDoNotWait) {
  for (double timeout : {0.0, -1.0}) {
    const auto semaphore = objc::send(objc::Value(&objc::requireClass("VXSemaphore")), "init");
    EXPECT_EQ(objc::send<std::int32_t>(semaphore, "waitWithTimeout:", timeout), 1);
    // No thread is waiting, so signal returns 0 and only raises the count to 1. The next wait
    // takes that count even with no time to wait, and the one after it finds 0 again.
    EXPECT_EQ(objc::send<std::int64_t>(semaphore, "signal"), 0);
    EXPECT_EQ(objc::send<std::int32_t>(semaphore, "waitWithTimeout:", timeout), 0);
    EXPECT_EQ(objc::send<std::int32_t>(semaphore, "waitWithTimeout:", timeout), 1);
  }
  const auto semaphore = VXSemaphore::make();
  // Taken before the call, so the measured span cannot be shorter than the time-out, which is
  // counted from a later instant.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(semaphore->waitWithTimeout(0.05), WaitResult::timedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(VXSemaphoreTests, AnInitialCountOfTwoLetsTwoWaitsPassAndBlocksTheThirdUntilASignal) {
  const auto semaphore = makeSemaphore(2);
  objc::send(semaphore, "wait");
  objc::send(semaphore, "wait");
  EXPECT_EQ(objc::send<std::int32_t>(semaphore, "waitWithTimeout:", 0.0), 1);
  std::atomic<bool> passed{false};
  const auto done = VXSemaphore::make();
  auto waiter = ns::Thread::make([&] {
    objc::send(semaphore, "wait");
    passed = true;
    // Signalled after passed is set, so the test thread is sure to read true once its wait on done
    // succeeds.
    done->signal();
  });
  waiter->start();
  EXPECT_EQ(done->waitWithTimeout(0.02), WaitResult::timedOut);
  EXPECT_FALSE(passed);
  // Until the waiter blocks, a signal only raises the count; either way it gets through.
  objc::send(semaphore, "signal");
  EXPECT_EQ(done->waitWithTimeout(10), WaitResult::success);
  EXPECT_TRUE(passed);
}

TEST(VXSemaphoreTests, WithReleasesTheSemaphoreAlsoWhenTheWorkThrows) {
  dispatch::Semaphore lock(1);
  EXPECT_EQ(vx_with(lock, [] { return 42; }), 42);
  EXPECT_THROW(vx_with(lock, []() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
  bool ran = false;
  vx_with(lock, [&] { ran = true; });
  EXPECT_TRUE(ran);
  // An immediate wait succeeds only if each vx_with call, the throwing one included, gave the
  // count back.
  EXPECT_EQ(lock.wait(std::chrono::steady_clock::now()), 0);
}

TEST(VXSemaphoreTests, WithExcludesOtherHolders) {
  dispatch::Semaphore lock(1);
  int counter = 0;
  std::atomic<int> finished{0};
  const auto done = VXSemaphore::make();
  for (int t = 0; t < 4; ++t)
    ns::Thread::make([&] {
      // The counter is a plain int, so without exclusion increments could be lost and the total
      // would fall short of 4 * 1000 = 4000.
      for (int i = 0; i < 1000; ++i) vx_with(lock, [&] { ++counter; });
      // The increment yields the new value, so just the thread that brings it to 4 signals.
      if (++finished == 4) done->signal();
    })->start();
  ASSERT_EQ(done->waitWithTimeout(10), WaitResult::success);
  EXPECT_EQ(vx_with(lock, [&] { return counter; }), 4000);
}

TEST(VXSemaphoreDeathTests, ANegativeInitialValueIsAProgrammingError) {
  EXPECT_DEATH(makeSemaphore(-1), "VXSemaphore: the initial value must not be negative");
}

}  // namespace
