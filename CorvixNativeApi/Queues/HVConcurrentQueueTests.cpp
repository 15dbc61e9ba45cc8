/*
 * Checks the concurrent queue classes: how a priority becomes a quality of service, what a missing
 * name turns into, and where each kind of queue runs its blocks. Blocks report back through
 * semaphores and atomics, and simultaneous running is proved by making blocks wait for each other.
 * The version test changes the process-wide system version and restores the default at its end,
 * because other tests share it.
 */
#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "CorvixNativeApi/Queues/HVConcurrentDispatchQueue.h"
#include "CorvixNativeApi/Queues/HVConcurrentOperationQueue.h"
#include "CorvixNativeApi/Queues/HVConcurrentThreadQueue.h"
#include "Platform/Dispatch/QoS.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"

namespace {

using namespace std::chrono_literals;
// Limits each semaphore wait, so that a block that does not run gives a failed expectation instead
// of a hanging test.
constexpr auto patience = 10s;

// Initializers are sent to this class object and answer with a finished queue.
objc::Value cls(const char* name) { return objc::Value(&objc::requireClass(name)); }

TEST(HVConcurrentQueueTests, ThePriorityGivesTheQualityOfService) {
  struct Case {
    std::int64_t priority;
    std::uint32_t qos;
    std::int64_t qualityOfService;
  };
  // Besides the named priorities, the rows hold near misses such as 1 and -32767, which must fall
  // back to the default: 21 as dispatch class, -1 as thread value.
  for (const auto& c : {Case{2, 25, 25}, Case{-2, 17, 17}, Case{-32768, 9, 9}, Case{0, 21, -1}, Case{1, 21, -1},
                        Case{-32767, 21, -1}, Case{100, 21, -1}}) {
    const auto queue = objc::send(cls("HVConcurrentQueue"), "initWithName:priority:", "q", c.priority);
    EXPECT_EQ(objc::send<std::int64_t>(queue, "priority"), c.priority);
    EXPECT_EQ(objc::send<std::uint32_t>(queue, "qos"), c.qos) << c.priority;
    EXPECT_EQ(objc::send<std::int64_t>(queue, "qualityOfService"), c.qualityOfService) << c.priority;
  }
}

// Runs over the base and its subclasses, since each must come through the shared initialization
// with the same defaults.
TEST(HVConcurrentQueueTests, AMissingNameIsEmptyAndTheDefaultPriorityZero) {
  for (const char* className : {"HVConcurrentQueue", "HVConcurrentDispatchQueue", "HVConcurrentOperationQueue",
                                "HVConcurrentThreadQueue"}) {
    SCOPED_TRACE(className);
    for (const auto& queue : {objc::send(cls(className), "init"), objc::send(cls(className), "initWithName:", objc::Value())}) {
      EXPECT_EQ(objc::send<std::string>(queue, "name"), "");
      EXPECT_EQ(objc::send<std::int64_t>(queue, "priority"), 0);
    }
  }
  // The empty name must also reach the dispatch queue that was built from it.
  const auto dispatchQueue = objc::send(cls("HVConcurrentDispatchQueue"), "initWithName:", objc::Value());
  EXPECT_EQ(objc::send<dispatch::QueueRef>(dispatchQueue, "dispatchQueue")->label(), "");
}

TEST(HVConcurrentQueueTests, TheDispatchQueueIsConcurrentLabelledAndOfThePrioritysClass) {
  auto queue = HVConcurrentDispatchQueue::make("com.corvix.dispatch", HVConcurrentQueue::highPriority);
  ASSERT_TRUE(queue->dispatchQueue());
  EXPECT_EQ(queue->dispatchQueue()->label(), "com.corvix.dispatch");
  EXPECT_TRUE(queue->dispatchQueue()->isConcurrent());
  EXPECT_EQ(queue->dispatchQueue()->qos(), dispatch::QoS::userInitiated);
  // Two blocks that wait for each other finish only when they run at the same time.
  dispatch::Semaphore first;
  // Each block signals its own semaphore and then waits for the other's. On a serial queue the
  // first block would time out before the second started and would not signal met, so the second
  // wait on met below would fail.
  dispatch::Semaphore second;
  dispatch::Semaphore met;
  std::atomic<bool> onCaller{false};
  queue->addWorkWithBlock([&] {
    onCaller = ns::Thread::isMainThread();
    first.signal();
    if (second.wait(patience) == 0) met.signal();
  });
  queue->addWorkWithBlock([&] {
    second.signal();
    if (first.wait(patience) == 0) met.signal();
  });
  // One wait for each block; both must have met the other in time.
  EXPECT_EQ(met.wait(patience), 0);
  EXPECT_EQ(met.wait(patience), 0);
  EXPECT_FALSE(onCaller);
}

// Background priority (-32768) must arrive as 9 on the operation queue and as the background class
// inside a running block.
TEST(HVConcurrentQueueTests, TheOperationQueueCarriesTheNameAndThreadValue) {
  auto queue = HVConcurrentOperationQueue::make("com.corvix.operations", HVConcurrentQueue::backgroundPriority);
  ASSERT_TRUE(queue->operationQueue());
  EXPECT_EQ(queue->operationQueue()->name(), "com.corvix.operations");
  EXPECT_EQ(queue->operationQueue()->qualityOfService(), 9);
  // No limit of its own is set, so the number of operations at once is left to the system.
  EXPECT_EQ(queue->operationQueue()->maxConcurrentOperationCount(), ns::OperationQueue::defaultMaxConcurrentOperationCount);
  std::atomic<dispatch::QoS> seen{dispatch::QoS::unspecified};
  objc::send(queue, "addWorkWithBlock:", std::function<void()>([&] { seen = dispatch::currentQoS(); }));
  // The block writes to a local variable, so it must have finished before the value is read and
  // before the test returns.
  queue->operationQueue()->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(seen, dispatch::QoS::background);
  // Without a priority the operation queue gets -1, not the dispatch value 21.
  EXPECT_EQ(HVConcurrentOperationQueue::make()->operationQueue()->qualityOfService(), -1);
}

// The blocks are held on their threads until all have arrived, so one thread cannot serve two of
// them in turn.
TEST(HVConcurrentQueueTests, TheThreadQueueGivesEveryBlockANamedThreadOfItsOwn) {
  auto queue = HVConcurrentThreadQueue::make("com.corvix.threads", HVConcurrentQueue::lowPriority);
  constexpr int count = 3;
  // Shared with the blocks, which still return from their wait after the test body has ended.
  struct State {
    std::mutex mutex;
    std::vector<ns::ThreadRef> threads;
    dispatch::Semaphore arrived;
    dispatch::Semaphore release;
  };
  const auto state = std::make_shared<State>();
  for (int i = 0; i < count; ++i)
    queue->addWorkWithBlock([state] {
      {
        // The blocks run at the same time, so adding to the shared vector needs the lock.
        std::lock_guard lock(state->mutex);
        state->threads.push_back(ns::Thread::current());
      }
      state->arrived.signal();
      state->release.wait(patience);
    });
  // Three arrivals without a release in between mean that all three blocks are running together.
  for (int i = 0; i < count; ++i) ASSERT_EQ(state->arrived.wait(patience), 0);
  // One signal for each waiting block, as a signal wakes a single waiter.
  for (int i = 0; i < count; ++i) state->release.signal();
  std::lock_guard lock(state->mutex);
  const auto& threads = state->threads;
  ASSERT_EQ(threads.size(), static_cast<std::size_t>(count));
  // Low priority (-2) gives 17 on each thread, and the thread carries the queue's name.
  for (const auto& thread : threads) {
    EXPECT_FALSE(thread->isMain());
    EXPECT_EQ(thread->name(), "com.corvix.threads");
    EXPECT_EQ(thread->qualityOfService(), 17);
  }
  // Three threads make three pairs; the vector still holds the threads, so equal addresses cannot
  // come from a reused one.
  EXPECT_NE(threads[0], threads[1]);
  EXPECT_NE(threads[1], threads[2]);
  EXPECT_NE(threads[0], threads[2]);
}

TEST(HVConcurrentQueueTests, TheBaseClassAcceptsBlocksAndDropsThem) {
  const auto queue = objc::send(cls("HVConcurrentQueue"), "initWithName:", "base");
  // The block captures a copy of this pointer, so its use count tells whether a block is still
  // kept somewhere.
  auto witness = std::make_shared<int>(0);
  objc::send(queue, "addWorkWithBlock:", std::function<void()>([witness] { ++*witness; }));
  // A count of 1 means that the block was destroyed and not stored; the value 0 below means that
  // it was not run either.
  EXPECT_EQ(witness.use_count(), 1);
  EXPECT_EQ(*witness, 0);
}

TEST(HVConcurrentQueueTests, TheDefaultQueueFollowsTheSystemVersion) {
  auto& info = ns::ProcessInfo::processInfo();
  struct Case {
    ns::OperatingSystemVersion version;
    bool threadQueue;
  };
  // The rows lie on both sides of the change: 10.15.7 gives a dispatch queue, 11.0.0 and the
  // default version a thread queue.
  for (const auto& c : {Case{{10, 15, 7}, false}, Case{{11, 0, 0}, true}, Case{ns::ProcessInfo::defaultOperatingSystemVersion, true}}) {
    info.setOperatingSystemVersion(c.version);
    EXPECT_EQ(objc::send<bool>(cls("HVConcurrentQueue"), "isMacOS11OrHigher"), c.threadQueue);
    const auto queue = objc::send(cls("HVConcurrentQueue"), "defaultConcurrentQueueWithName:priority:", "default",
                                  std::int64_t{-2});
    // Exactly one of the two kinds must match, which also checks that the factory and
    // isMacOS11OrHigher agree.
    EXPECT_EQ(objc::isKindOfClass(queue, objc::requireClass("HVConcurrentThreadQueue")), c.threadQueue);
    EXPECT_EQ(objc::isKindOfClass(queue, objc::requireClass("HVConcurrentDispatchQueue")), !c.threadQueue);
    EXPECT_EQ(objc::send<std::string>(queue, "name"), "default");
    EXPECT_EQ(objc::send<std::int64_t>(queue, "priority"), -2);
    const auto plain = objc::send(cls("HVConcurrentQueue"), "defaultConcurrentQueue");
    EXPECT_EQ(objc::send<std::string>(plain, "name"), "");
    EXPECT_EQ(objc::send<std::int64_t>(plain, "priority"), 0);
  }
  // The loop uses only expectations that carry on after a failure, so a failed row does not skip
  // this reset.
  info.setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
}

}  // namespace
