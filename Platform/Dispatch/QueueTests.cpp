/*
 * Exercises queues on real threads: order and exclusivity, sync and its exceptions, delays,
 * groups, the main queue and the worker cap. Semaphores and groups, not sleeps, set the order of
 * events, and their waits are limited so that a hang becomes a failure. Tests of the main queue
 * rely on running on the main thread and drive its run loop themselves. The death tests match the
 * message of the fatal sync check.
 */
#include "Platform/Dispatch/Queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Platform/Dispatch/Group.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Dispatch/WorkerPool.h"

namespace {

using namespace std::chrono_literals;
constexpr auto patience = 10s;

// Computed anew for each wait, so an earlier slow step does not use up the time of a later one.
auto deadline() { return std::chrono::steady_clock::now() + patience; }

TEST(QueueTests, SerialQueueRunsItemsOneAtATimeInOrder) {
  auto queue = dispatch::Queue::make("serial", {.qos = dispatch::QoS::utility});
  EXPECT_EQ(queue->label(), "serial");
  EXPECT_FALSE(queue->isConcurrent());
  auto group = dispatch::Group::make();
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> inFlight{0};
  std::atomic<int> mostInFlight{0};
  std::atomic<bool> rightClass{true};
  for (int i = 0; i < 200; ++i) {
    queue->async(group, [&, i] {
      mostInFlight = std::max(mostInFlight.load(), ++inFlight);
      if (dispatch::currentQoS() != dispatch::QoS::utility) rightClass = false;
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      --inFlight;
    });
  }
  ASSERT_TRUE(group->wait(deadline()));
  // Read without the mutex: the group wait has returned, so no item is still appending.
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  // A maximum of 1 shows that no item started while another was inside.
  EXPECT_EQ(mostInFlight, 1);
  EXPECT_TRUE(rightClass);
}

TEST(QueueTests, ConcurrentQueueRunsItemsAtTheSameTimeAndBarriersAlone) {
  auto queue = dispatch::Queue::make("concurrent", {.concurrent = true});
  dispatch::Semaphore firstRunning;
  dispatch::Semaphore secondRunning;
  std::atomic<bool> bothMet{true};
  std::atomic<int> inFlight{0};
  std::atomic<bool> barrierAlone{false};
  // -1 means the barrier has not run yet, so the item queued behind it sees 0 or more only if the
  // barrier came first.
  std::atomic<int> finishedBeforeBarrier{-1};
  std::atomic<int> finished{0};
  auto group = dispatch::Group::make();
  // Each item waits for the other: they only both finish when they run at the same time.
  queue->async(group, [&] {
    ++inFlight;
    firstRunning.signal();
    if (secondRunning.wait(deadline()) != 0) bothMet = false;
    --inFlight;
    ++finished;
  });
  queue->async(group, [&] {
    ++inFlight;
    secondRunning.signal();
    if (firstRunning.wait(deadline()) != 0) bothMet = false;
    --inFlight;
    ++finished;
  });
  // Not in the group, yet covered by the group's wait: the group item behind it cannot start
  // before the barrier has finished.
  queue->asyncBarrier([&] {
    barrierAlone = inFlight == 0;
    finishedBeforeBarrier = finished.load();
  });
  std::atomic<bool> afterSawBarrier{false};
  queue->async(group, [&] { afterSawBarrier = finishedBeforeBarrier.load() >= 0; });
  ASSERT_TRUE(group->wait(deadline()));
  EXPECT_TRUE(bothMet);
  EXPECT_TRUE(barrierAlone);
  EXPECT_EQ(finishedBeforeBarrier, 2);
  EXPECT_TRUE(afterSawBarrier);
}

TEST(QueueTests, SyncReturnsAfterTheWorkAndPassesOnItsException) {
  auto queue = dispatch::Queue::make("sync");
  int value = 0;
  // A plain int is enough, because the sync runs the work on this thread.
  queue->sync([&] { value = 42; });
  EXPECT_EQ(value, 42);
  EXPECT_THROW(queue->sync([] { throw std::runtime_error("failed"); }), std::runtime_error);
  auto concurrent = dispatch::Queue::make("sync.concurrent", {.concurrent = true});
  concurrent->syncBarrier([&] { value = 7; });
  EXPECT_EQ(value, 7);
}

TEST(QueueTests, AfterRunsTheWorkOnceTheDelayHasPassed) {
  auto queue = dispatch::Queue::make("after");
  dispatch::Semaphore ran;
  // Taken before the submission, so the measured time includes the whole delay.
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point when;
  queue->asyncAfter(50ms, [&] {
    when = std::chrono::steady_clock::now();
    ran.signal();
  });
  // The work writes the time before it signals, so it can be read once this wait succeeds.
  ASSERT_EQ(ran.wait(deadline()), 0);
  EXPECT_GE(when - start, 50ms);
}

TEST(QueueTests, GroupNotifiesOnceAllItsWorkHasFinished) {
  auto group = dispatch::Group::make();
  auto& global = dispatch::Queue::global(dispatch::QoS::background);
  EXPECT_TRUE(global.isConcurrent());
  std::atomic<int> done{0};
  // Keeps the five items unfinished, so the group cannot become empty before the notification is
  // registered.
  dispatch::Semaphore release;
  for (int i = 0; i < 5; ++i)
    global.async(group, [&] {
      release.wait(deadline());
      ++done;
    });
  dispatch::Semaphore notified;
  std::atomic<int> doneWhenNotified{-1};
  group->notify(global, [&] {
    doneWhenNotified = done.load();
    notified.signal();
  });
  // A deadline of now only asks whether the group is finished, which it cannot be while the items
  // are held.
  EXPECT_FALSE(group->wait(std::chrono::steady_clock::now()));
  for (int i = 0; i < 5; ++i) release.signal();
  ASSERT_EQ(notified.wait(deadline()), 0);
  EXPECT_EQ(doneWhenNotified, 5);
}

TEST(QueueTests, MainQueueWorkRunsOnTheMainThreadWhenTheMainLoopRuns) {
  ASSERT_TRUE(ns::Thread::isMainThread());
  std::atomic<bool> onMain{false};
  std::atomic<bool> ran{false};
  // Goes through a worker so that the main queue is filled from another thread while the main loop
  // may already be waiting.
  dispatch::Queue::global().async([&] {
    dispatch::Queue::main().async([&] {
      onMain = ns::Thread::isMainThread();
      ran = true;
    });
  });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return ran.load(); }, patience));
  EXPECT_TRUE(onMain);

  std::atomic<int> value{0};
  std::atomic<bool> returned{false};
  dispatch::Queue::global().async([&] {
    // Blocks the worker until the main loop has run the work, so returned cannot be set before
    // value is.
    dispatch::Queue::main().sync([&] { value = 5; });
    returned = true;
  });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return returned.load(); }, patience));
  EXPECT_EQ(value, 5);
}

TEST(QueueTests, ABurstOfBlockingItemsStaysWithinTheWorkerCapAndFinishes) {
  const auto limits = dispatch::detail::poolLimits();
  // Without room above the width, the test could not tell overcommitted workers from ordinary
  // ones.
  ASSERT_GT(limits.threads, limits.width);
  // Must be more than the thread cap, or the arrival loop below would wait for items that do not
  // exist.
  constexpr int items = 4000;
  auto queue = dispatch::Queue::make("burst", {.concurrent = true});
  auto serial = dispatch::Queue::make("counter");
  auto group = dispatch::Group::make();
  dispatch::Semaphore arrived, gate;
  std::atomic<int> inFlight{0}, mostInFlight{0}, counted{0};
  for (int i = 0; i < items; ++i)
    queue->async(group, [&] {
      serial->sync([&] { ++counted; });  // runs on this worker: needs no thread of its own
      const int now = ++inFlight;
      // Only ever raises the maximum: a failed exchange reloads most, and the loop ends once the
      // stored value is at least now.
      for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
      }
      arrived.signal();
      gate.wait(patience);
      --inFlight;
    });
  // Blocked items are overcommitted past the core count, up to the cap.
  for (std::size_t i = 0; i < limits.threads; ++i) ASSERT_EQ(arrived.wait(patience), 0) << i;
  // Opened only after as many items as the cap have arrived and are held at the gate together. One
  // signal for each item also lets through those that have not started yet.
  for (int i = 0; i < items; ++i) gate.signal();
  ASSERT_TRUE(group->wait(deadline()));
  EXPECT_EQ(counted.load(), items);
  // Equality checks both directions: the cap was reached and was not exceeded.
  EXPECT_EQ(static_cast<std::size_t>(mostInFlight.load()), limits.threads);
}

TEST(QueueDeathTests, SyncFromTheQueueItselfIsAProgrammingError) {
  EXPECT_DEATH(
      {
        auto queue = dispatch::Queue::make("self");
        queue->sync([&] { queue->sync([] {}); });
      },
      "sync on queue \"self\"");
  // No item of the main queue is running here; being on the main thread is enough to fail.
  EXPECT_DEATH(dispatch::Queue::main().sync([] {}), "would never return");
}

TEST(QueueDeathTests, ACycleOfSyncsAcrossQueuesStopsNamingTheQueues) {
  // The syncs nest on this one thread, so the waiting list is main, A, B. The message starts at
  // the first A, which is why main does not appear in it.
  EXPECT_DEATH(
      {
        auto a = dispatch::Queue::make("A");
        auto b = dispatch::Queue::make("B");
        a->sync([&] { b->sync([&] { a->sync([] {}); }); });
      },
      "sync on queue \"A\" .*would never return \\(waiting: \"A\" -> \"B\" -> \"A\"\\)");
  // Only A is in the running list; main is put in front of it because this is the main thread.
  EXPECT_DEATH(
      {
        auto a = dispatch::Queue::make("A");
        a->sync([] { dispatch::Queue::main().sync([] {}); });
      },
      "\"main\" -> \"A\" -> \"main\"");
  // Through the main thread: work of A waits for the main queue, whose work syncs back to A.
  EXPECT_DEATH(
      {
        auto a = dispatch::Queue::make("A");
        a->async([a] { dispatch::Queue::main().sync([a] { a->sync([] {}); }); });
        ns::RunLoop::main().runUntil([] { return false; }, patience);
      },
      "\"A\" -> \"main\" -> \"A\"");
}

}  // namespace
