/*
 * Checks that work sent to the main thread is done when the call returns, and that a tickle leaves
 * a message that ends a run loop's wait. The tests run on the main thread themselves, so blocks
 * queued for it stay queued until a test runs the main loop.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>

#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Send.h"

namespace {

using namespace std::chrono_literals;
// Bounds the waits for a flag, so a hang becomes a failed check.
constexpr auto patience = 10s;

TEST(MainThreadAdditionsTests, OnTheMainThreadTheWorkRunsAtOnceAheadOfTheMainQueue) {
  ASSERT_TRUE(ns::Thread::isMainThread());
  bool queuedRan = false;
  // Stays queued during the checks below, because this test occupies the main thread until it runs
  // the loop.
  dispatch::Queue::main().async([&] { queuedRan = true; });
  bool ranInline = false;
  bool queuedRanFirst = true;
  vx_syncOnMain([&] {
    ranInline = true;
    queuedRanFirst = queuedRan;
  });
  EXPECT_TRUE(ranInline);
  EXPECT_FALSE(queuedRanFirst);

  bool bySelector = false;
  objc::send(objc::Value(&objc::requireClass("NSThread")), "vx_executeSynchronouslyOnMainThread:",
             std::function<void()>([&] { bySelector = true; }));
  EXPECT_TRUE(bySelector);
  EXPECT_FALSE(queuedRan);
  // The queued block refers to locals of this test, so it has to run before the test returns.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return queuedRan; }, patience));
}

TEST(MainThreadAdditionsTests, FromAnotherThreadTheCallerWaitsForTheMainThreadToRunTheWork) {
  for (bool bySelector : {false, true}) {
    SCOPED_TRACE(bySelector);
    std::atomic<bool> returned{false};
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> seenByCaller{0};
    dispatch::Queue::global().async([&] {
      // A plain int is enough: the caller reads it only after the synchronous call has returned.
      int value = 0;
      const std::function<void()> work = [&] {
        ranOnMain = ns::Thread::isMainThread();
        value = 7;
      };
      if (bySelector)
        objc::send(objc::Value(&objc::requireClass("NSThread")), "vx_executeSynchronouslyOnMainThread:", work);
      else
        vx_syncOnMain(work);
      seenByCaller = value;
      returned = true;
    });
    // The worker waits for the main thread, so this thread has to run its loop; blocking here
    // instead would leave both waiting.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return returned.load(); }, patience));
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(seenByCaller, 7);
  }
}

TEST(MainThreadAdditionsTests, ATickleFromAnotherThreadLeavesAMessageThatEndsTheMainLoopsWait) {
  auto& loop = ns::RunLoop::main();
  // Let whatever is still queued run, so the passes below see only the tickle.
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  std::atomic<bool> tickled{false};
  dispatch::Queue::global().async([&] {
    // With true, the call returns only after the tickle has run on the main thread, so the port
    // can show up before the flag is set.
    objc::send(objc::Value(loop.self()), "vx_tickleOnMainThread:", true);
    tickled = true;
  });
  // The pass that runs the tickle adds its port; that pass does not watch the port yet.
  ASSERT_TRUE(loop.runUntil([&] { return !loop.ports(ns::RunLoop::defaultMode).empty(); }, patience));
  const auto ports = loop.ports(ns::RunLoop::defaultMode);
  ASSERT_EQ(ports.size(), 1u);
  pollfd pending{.fd = ports.front()->fileDescriptor(), .events = POLLIN, .revents = 0};
  EXPECT_EQ(::poll(&pending, 1, 0), 1) << "the tickle left no message to wake the loop";
  // The next pass takes the message and the port goes.
  const auto start = ns::RunLoop::Clock::now();
  // The limit is an hour away, so a return within the patience shows that the message ended the
  // pass.
  EXPECT_TRUE(loop.runMode(ns::RunLoop::defaultMode, start + 3600s));
  EXPECT_LT(ns::RunLoop::Clock::now() - start, patience);
  EXPECT_FALSE(ports.front()->receive());
  ASSERT_TRUE(loop.runUntil([&] { return tickled.load(); }, patience));
  // A pass with a limit of now runs what is due without waiting for more.
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  EXPECT_TRUE(loop.ports(ns::RunLoop::defaultMode).empty());
}

TEST(MainThreadAdditionsTests, ATickleWithoutTheMainThreadSendsTheMessageAtOnce) {
  auto& loop = ns::RunLoop::main();
  // Called on the main thread, so the port's removal is scheduled on this same loop and the port
  // stays until its next pass.
  vx_tickle(loop, false);
  const auto ports = loop.ports(ns::RunLoop::defaultMode);
  ASSERT_EQ(ports.size(), 1u);
  pollfd pending{.fd = ports.front()->fileDescriptor(), .events = POLLIN, .revents = 0};
  EXPECT_EQ(::poll(&pending, 1, 0), 1) << "the tickle left no message to wake the loop";
  // The message is waiting, so the pass returns without waiting for the limit.
  const auto start = ns::RunLoop::Clock::now();
  EXPECT_TRUE(loop.runMode(ns::RunLoop::defaultMode, start + 3600s));
  EXPECT_LT(ns::RunLoop::Clock::now() - start, patience);
  EXPECT_TRUE(loop.ports(ns::RunLoop::defaultMode).empty());
  EXPECT_FALSE(ports.front()->receive());
}

}  // namespace
