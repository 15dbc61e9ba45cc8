/*
 * Exercises counting, time-outs and the value signal returns, using a second thread only where a
 * waiter has to block.
 */
#include "Platform/Dispatch/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Dispatch/Thread.h"

namespace {

using namespace std::chrono_literals;

TEST(SemaphoreTests, WaitsTakeTheCountAndTimeOutWhenItIsZero) {
  dispatch::Semaphore semaphore(1);
  EXPECT_EQ(semaphore.wait(0s), 0);
  // The first wait took the initial count of 1, so this and the next two find zero and time out.
  EXPECT_NE(semaphore.wait(0s), 0);
  EXPECT_NE(semaphore.wait(std::chrono::steady_clock::now() - 1s), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(semaphore.wait(30ms), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  // Zero also shows that the timed-out waits are no longer counted as waiters; otherwise the
  // signal would be handed to one as a wakeup and return 1.
  EXPECT_EQ(semaphore.signal(), 0);
  EXPECT_EQ(semaphore.wait(0s), 0);
}

TEST(SemaphoreTests, SignalWakesAWaitingThreadAndSaysSo) {
  dispatch::Semaphore semaphore;
  dispatch::Semaphore started;
  dispatch::Semaphore woke;
  auto waiter = ns::Thread::make([&] {
    started.signal();
    if (semaphore.wait(10s) == 0) woke.signal();
  });
  waiter->start();
  ASSERT_EQ(started.wait(10s), 0);
  // Until the waiter blocks, a signal only raises the count: take it back and try again, unless the
  // waiter got it first.
  while (semaphore.signal() == 0 && semaphore.wait(0s) == 0) std::this_thread::yield();
  EXPECT_EQ(woke.wait(10s), 0);
}

TEST(SemaphoreDeathTests, ANegativeCountIsAProgrammingError) {
  EXPECT_DEATH(dispatch::Semaphore(-1), "negative count");
}

}  // namespace
