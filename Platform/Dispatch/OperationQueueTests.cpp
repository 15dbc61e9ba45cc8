/*
 * Exercises the operation queue on pool workers and on the main thread: class of service, order,
 * width, nesting, exceptions and notification observers. Blocks mostly record into locals captured
 * by reference, so a test waits for the queue before it reads them or returns. The main-queue
 * tests rely on the test body running on the main thread, where queued operations move only when
 * that thread drains its queue or runs its loop.
 */
#include "Platform/Dispatch/OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Platform/Dispatch/QoS.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(OperationQueueTests, RunsEveryOperationAtItsQualityOfService) {
  auto queue = ns::OperationQueue::make();
  queue->setName("operations");
  queue->setQualityOfService(25);
  EXPECT_EQ(queue->maxConcurrentOperationCount(), -1);
  std::atomic<int> ran{0};
  // Starts true and is only ever cleared, so a single operation at the wrong class is enough to
  // fail the test. The value 25 set above has to arrive as userInitiated.
  std::atomic<bool> rightClass{true};
  for (int i = 0; i < 50; ++i)
    queue->addOperation([&] {
      if (dispatch::currentQoS() != dispatch::QoS::userInitiated) rightClass = false;
      ++ran;
    });
  queue->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 50);
  EXPECT_TRUE(rightClass);
  EXPECT_EQ(queue->operationCount(), 0);
  EXPECT_EQ(queue->name(), "operations");
}

TEST(OperationQueueTests, OneConcurrentOperationRunsThemInOrder) {
  auto queue = ns::OperationQueue::make();
  queue->setMaxConcurrentOperationCount(1);
  queue->setQualityOfService(21);
  // 21 matches no class, so it reads back as the default.
  EXPECT_EQ(queue->qualityOfService(), -1);
  std::mutex mutex;
  std::vector<int> order;
  for (int i = 0; i < 100; ++i)
    queue->addOperation([&, i] {
      std::lock_guard lock(mutex);
      order.push_back(i);
    });
  queue->waitUntilAllOperationsAreFinished();
  ASSERT_EQ(order.size(), 100u);
  // With a width of one, a worker finishes each operation before taking the next from the front,
  // so the recorded order is the order of adding.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(OperationQueueTests, ABacklogRunsOnOneWorkerInBatchesAndNeverWiderThanAllowed) {
  // A serial queue whose first operation holds it while a hundred more wait: the backlog is taken
  // by the worker that runs it, in batches, not handed to a new thread each.
  auto serial = ns::OperationQueue::make();
  serial->setMaxConcurrentOperationCount(1);
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  std::vector<std::thread::id> threads;
  // Holds the only slot until open is set, so all hundred operations are pending before the first
  // of them can run.
  serial->addOperation([&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return open; });
  });
  for (int i = 0; i < 100; ++i)
    serial->addOperation([&] {
      std::lock_guard lock(mutex);
      threads.push_back(std::this_thread::get_id());
    });
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  released.notify_all();
  serial->waitUntilAllOperationsAreFinished();
  ASSERT_EQ(threads.size(), 100u);
  // The blocker and 63 operations fill the first batch of 64, and the other 37 fit in a second
  // one. Two batches mean two threads at most, or one if the same worker takes both.
  EXPECT_LE(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 2u);

  // Three at a time at most, however the operations arrive.
  auto wide = ns::OperationQueue::make();
  wide->setMaxConcurrentOperationCount(3);
  std::atomic<int> running{0}, most{0};
  for (int i = 0; i < 200; ++i)
    wide->addOperation([&] {
      const int now = ++running;
      // Raises the recorded maximum without a lock. A failed exchange reloads seen, and the loop
      // ends once the maximum is at least now, whichever thread stored it.
      for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      // Gives other workers a chance to overlap with this operation, so that too great a width
      // would show up in the count.
      std::this_thread::yield();
      --running;
    });
  wide->waitUntilAllOperationsAreFinished();
  EXPECT_LE(most, 3);
  EXPECT_EQ(wide->operationCount(), 0);
}

TEST(OperationQueueTests, AnOperationKnowsItsQueueAndTheCallerWaitsForItsOutcome) {
  auto queue = ns::OperationQueue::make();
  auto other = ns::OperationQueue::make();
  EXPECT_FALSE(ns::OperationQueue::currentQueue());
  ns::OperationQueueRef seen, seenNested;
  bool onCaller = true;
  queue->addOperationAndWait([&] {
    seen = ns::OperationQueue::currentQueue();
    onCaller = ns::Thread::isMainThread();
    // The worker of the first queue waits here while another runs the nested operation, which must
    // see its own queue and not the outer one.
    other->addOperationAndWait([&] { seenNested = ns::OperationQueue::currentQueue(); });
  });
  EXPECT_EQ(seen, queue);
  EXPECT_EQ(seenNested, other);
  EXPECT_FALSE(onCaller);
  EXPECT_FALSE(ns::OperationQueue::currentQueue());
  // The same answer through the Objective-C method table: no current queue becomes nil.
  EXPECT_TRUE(objc::send(objc::getClass("NSOperationQueue"), "currentQueue").isNil());

  // What the operation raised is raised again on the caller's thread; the queue goes on.
  try {
    queue->addOperationAndWait([] { throw ns::Exception("NSRangeException", "out of range"); });
    ADD_FAILURE() << "nothing was raised";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSRangeException");
  }
  int after = 0;
  // Shows that the operation that threw gave its slot back and that later work still runs.
  queue->addOperationAndWait([&] { after = 1; });
  EXPECT_EQ(after, 1);
}

// Upper limit for the cross-thread wait, so that a hang becomes a failure.
constexpr auto patience = std::chrono::seconds(10);

TEST(OperationQueueTests, TheMainQueueRunsItsOperationsOnTheMainThread) {
  const auto& main = ns::OperationQueue::mainQueue();
  EXPECT_EQ(objc::send(objc::getClass("NSOperationQueue"), "mainQueue").object()->get(), main.get());
  // The main queue ignores the request, and the count still reads 1.
  main->setMaxConcurrentOperationCount(4);
  EXPECT_EQ(main->maxConcurrentOperationCount(), 1);

  // Added from the main thread, an operation waits for the main loop; waited for, it runs at once.
  std::vector<int> order;
  main->addOperation([&] {
    EXPECT_EQ(ns::OperationQueue::currentQueue(), main);
    order.push_back(1);
  });
  EXPECT_EQ(main->operationCount(), 1);
  // Runs in place, ahead of the operation already queued, so order holds only 2 at this point.
  main->addOperationAndWait([&] { order.push_back(2); });
  EXPECT_EQ(order, (std::vector<int>{2}));
  // Called on the main thread, this drains the main dispatch queue itself, which is what finally
  // runs the first operation.
  main->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));

  // From another thread the caller waits while the main thread runs it, and sees what it raised.
  std::atomic<bool> onMain{false}, raised{false}, returned{false};
  // Both calls block a pool thread until the main thread has run their block, so the main thread
  // must not simply sleep in the meantime.
  dispatch::Queue::global().async([&] {
    main->addOperationAndWait([&] { onMain = ns::Thread::isMainThread(); });
    try {
      main->addOperationAndWait([] { throw ns::Exception("NSRangeException", "out of range"); });
    } catch (const ns::Exception&) {
      raised = true;
    }
    returned = true;
  });
  // Running the loop lets the main thread serve the two operations. returned is set last, so the
  // other flags are final once it reads true.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return returned.load(); }, patience));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(raised);
}

TEST(OperationQueueTests, ABlockObserverWithAQueueRunsThereAndThePosterWaitsForIt) {
  const auto center = ns::NotificationCenter::make();
  const auto queue = ns::OperationQueue::make();
  queue->setMaxConcurrentOperationCount(1);
  ns::OperationQueueRef ranOn;
  int onMain = 0;
  const auto token = objc::send(objc::Value(center), "addObserverForName:object:queue:usingBlock:", "changed",
                                objc::Value(), queue, std::function<void(const objc::Ref<ns::Notification>&)>(
                                                          [&](const objc::Ref<ns::Notification>&) {
                                                            ranOn = ns::OperationQueue::currentQueue();
                                                          }));
  // The observer adds 1 only when it runs on the main thread, so onMain checks the delivery and
  // the thread together.
  const auto mainToken = center->addObserver("changed", objc::Value(), ns::OperationQueue::mainQueue(),
                                             [&](const objc::Ref<ns::Notification>&) { onMain += ns::Thread::isMainThread(); });
  // The poster waits for both observers, so ranOn and onMain can be read right after it without
  // further synchronization.
  center->post("changed");
  EXPECT_EQ(ranOn, queue) << "delivered before the post returned";
  EXPECT_EQ(onMain, 1) << "the main queue's observer ran at once on the main thread";
  // Leaves only the first observer for the next post.
  center->removeObserver(objc::Value(mainToken));

  // Posted from the observer's own queue, the block runs at once instead of waiting for itself.
  ranOn = nullptr;
  // The queue has a width of one and this operation holds the slot. Had the observer's block been
  // queued and waited for, the post would never return.
  queue->addOperationAndWait([&] { center->post("changed"); });
  EXPECT_EQ(ranOn, queue);
  center->removeObserver(token);

  // A notification center is an object but cannot serve as the queue, and registering with it must
  // raise.
  EXPECT_THROW(center->addObserver("changed", objc::Value(), ns::NotificationCenter::make(), [](const auto&) {}),
               ns::Exception);
}

}  // namespace
