/*
 * Checks the queue classes through runtime selectors and direct C++ calls: their names and
 * classes, that addWork returns before the work is done, order, concurrency, thread lifetime and
 * the choice of backing queue. Behaviour common to the classes is tested by looping over
 * queueClasses. Semaphores mostly bring a test and its work together, since the work refers to the
 * test's locals and must be done with them before they go.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Queues/VXConcurrentDefaultQueue.h"
#include "CorvixNativeUI/Core/Queues/VXConcurrentDispatchQueue.h"
#include "CorvixNativeUI/Core/Queues/VXConcurrentOperationQueue.h"
#include "CorvixNativeUI/Core/Queues/VXConcurrentThreadQueue.h"
#include "CorvixNativeUI/Core/Queues/VXSerialDispatchQueue.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/Waiting.h"

namespace {

using namespace std::chrono_literals;
// Limit for the waits. A semaphore's wait returns 0 when signalled in time and another value
// otherwise, so a hang becomes a failed check.
constexpr auto patience = 10s;

// Runtime names, so the shared tests make each class by selector. A new queue class has to be
// listed here to be covered by them.
const std::array<const char*, 5> queueClasses{"VXSerialDispatchQueue", "VXConcurrentDispatchQueue",
                                              "VXConcurrentOperationQueue", "VXConcurrentThreadQueue",
                                              "VXConcurrentDefaultQueue"};

// Sends the initializer to the class itself and returns the initialized queue.
objc::Value makeQueue(const char* className, const char* selector, auto... arguments) {
  return objc::send(objc::Value(&objc::requireClass(className)), selector, arguments...);
}

TEST(VXQueueQoSTests, AcceptsExactlyTheFiveClasses) {
  for (std::uint64_t n : {9u, 17u, 21u, 25u, 33u}) EXPECT_EQ(rawValue(*makeVXQueueQoS(n)), n);
  // 20 and 22 lie on either side of the default class and 34 just past the highest, so a check by
  // range instead of by exact number would fail here.
  for (std::uint64_t n : {0u, 1u, 20u, 22u, 34u}) EXPECT_FALSE(makeVXQueueQoS(n)) << n;
  EXPECT_EQ(qualityOfService(VXQueueQoS::defaultQoS), -1);
  EXPECT_EQ(qualityOfService(VXQueueQoS::userInteractive), 33);
  EXPECT_EQ(dispatchQoS(VXQueueQoS::defaultQoS), dispatch::QoS::defaultClass);
}

TEST(VXQueueTests, EveryClassIsMadeByTheRuntimeWithItsDefaultsAndRunsWork) {
  for (const char* className : queueClasses) {
    SCOPED_TRACE(className);
    const auto plain = makeQueue(className, "init");
    EXPECT_TRUE(objc::conformsToProtocol(plain, "VXQueue"));
    EXPECT_EQ(objc::send<std::string>(plain, "name"), "");
    EXPECT_EQ(objc::send<std::uint64_t>(plain, "qos"), 21u);
    const auto named = makeQueue(className, "initWithName:", "named");
    EXPECT_EQ(objc::send<std::string>(named, "name"), "named");
    EXPECT_EQ(objc::send<std::uint64_t>(named, "qos"), 21u);
    const auto full = makeQueue(className, "initWithName:qos:", "full", std::uint64_t{33});
    EXPECT_EQ(objc::send<std::uint64_t>(full, "qos"), 33u);

    dispatch::Semaphore ran;
    objc::send(full, "addWork:", std::function<void()>([&] { ran.signal(); }));
    EXPECT_EQ(ran.wait(patience), 0);
  }
}

TEST(VXQueueTests, AddWorkNeitherWaitsForTheWorkNorRunsItOnTheCaller) {
  for (const char* className : queueClasses) {
    SCOPED_TRACE(className);
    const auto queue = objc::from<objc::Ref<VXQueue>>(makeQueue(className, "init"));
    dispatch::Semaphore mayRun;
    dispatch::Semaphore ran;
    // Both flags start at the value the checks reject, so work that never set them could not pass.
    std::atomic<bool> onCaller{true};
    std::atomic<bool> released{false};
    // The work can only finish once addWork has returned and the caller lets it.
    queue->addWork([&] {
      onCaller = ns::Thread::isMainThread();
      // The signal comes only after addWork has returned. If addWork ran the work itself, this
      // wait would use up its limit and leave released false.
      released = mayRun.wait(patience) == 0;
      ran.signal();
    });
    mayRun.signal();
    ASSERT_EQ(ran.wait(patience), 0);
    EXPECT_FALSE(onCaller);
    EXPECT_TRUE(released);
  }
}

TEST(VXQueueTests, SerialDispatchQueueRunsItemsInTheOrderAdded) {
  auto queue = VXSerialDispatchQueue::make("serial", VXQueueQoS::utility);
  EXPECT_EQ(queue->dispatchQueue()->label(), "serial");
  EXPECT_EQ(queue->dispatchQueue()->qos(), dispatch::QoS::utility);
  EXPECT_FALSE(queue->dispatchQueue()->isConcurrent());
  std::mutex mutex;
  std::vector<int> order;
  dispatch::Semaphore done;
  for (int i = 0; i < 100; ++i)
    queue->addWork([&, i] {
      std::lock_guard lock(mutex);
      order.push_back(i);
      // Item 99 is added last, so on a serial queue its signal means that the other 99 have run.
      if (i == 99) done.signal();
    });
  ASSERT_EQ(done.wait(patience), 0);
  // The last item signals while it still holds the mutex; taking the mutex here waits until it has
  // let go.
  std::lock_guard lock(mutex);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(VXQueueTests, ConcurrentDispatchQueueRunsItemsAtTheSameTime) {
  auto queue = VXConcurrentDispatchQueue::make("concurrent", VXQueueQoS::userInitiated);
  EXPECT_TRUE(queue->dispatchQueue()->isConcurrent());
  EXPECT_EQ(queue->dispatchQueue()->qos(), dispatch::QoS::userInitiated);
  dispatch::Semaphore first;
  dispatch::Semaphore second;
  dispatch::Semaphore met;
  // Each item signals its own semaphore and waits for the other's. Run one after the other, the
  // first would time out and only the second would signal met, so the second wait on met below
  // would fail.
  queue->addWork([&] {
    first.signal();
    if (second.wait(patience) == 0) met.signal();
  });
  queue->addWork([&] {
    second.signal();
    if (first.wait(patience) == 0) met.signal();
  });
  EXPECT_EQ(met.wait(patience), 0);
  EXPECT_EQ(met.wait(patience), 0);
}

TEST(VXQueueTests, OperationQueueCarriesTheNameAndTheThreadValueOfTheClass) {
  struct Case {
    VXQueueQoS qos;
    std::int64_t qualityOfService;
    // Kept apart from qualityOfService because the two differ for the default class: the queue is
    // given -1, yet its work runs at defaultClass.
    dispatch::QoS runsAt;
  };
  for (const auto& c : {Case{VXQueueQoS::userInteractive, 33, dispatch::QoS::userInteractive},
                        Case{VXQueueQoS::defaultQoS, -1, dispatch::QoS::defaultClass},
                        Case{VXQueueQoS::background, 9, dispatch::QoS::background}}) {
    auto queue = VXConcurrentOperationQueue::make("operations", c.qos);
    EXPECT_EQ(queue->operationQueue()->name(), "operations");
    EXPECT_EQ(queue->operationQueue()->qualityOfService(), c.qualityOfService);
    EXPECT_EQ(queue->operationQueue()->maxConcurrentOperationCount(), ns::OperationQueue::defaultMaxConcurrentOperationCount);
    std::atomic<dispatch::QoS> seen{dispatch::QoS::unspecified};
    queue->addWork([&] { seen = dispatch::currentQoS(); });
    // Waiting on the operation queue itself takes the place of a semaphore; afterwards no work
    // refers to seen any more.
    queue->operationQueue()->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(seen, c.runsAt);
  }
}

TEST(VXQueueTests, ThreadQueueRunsTenItemsOnTenNamedThreadsAndForgetsThemAfterwards) {
  auto queue = VXConcurrentThreadQueue::make("com.corvix.tests.thread-queue", VXQueueQoS::userInteractive);
  constexpr int count = 10;
  std::mutex mutex;
  // Sets drop duplicates, so ten entries mean ten different threads, and a single name or class
  // means that all ten agree. Comparing addresses works because the threads are alive at the same
  // time.
  std::set<const ns::Thread*> threads;
  std::set<std::string> names;
  std::set<std::int64_t> classes;
  dispatch::Semaphore arrived;
  dispatch::Semaphore release;
  for (int i = 0; i < count; ++i)
    queue->addWork([&] {
      {
        // The inner scope gives the mutex back before the item waits for release. Held any longer,
        // it would keep the other nine items from arriving.
        std::lock_guard lock(mutex);
        threads.insert(ns::Thread::current().get());
        names.insert(ns::Thread::current()->name());
        classes.insert(ns::Thread::current()->qualityOfService());
      }
      arrived.signal();
      release.wait(patience);
    });
  // All ten are running at once, so they cannot share a thread.
  for (int i = 0; i < count; ++i) ASSERT_EQ(arrived.wait(patience), 0);
  EXPECT_EQ(queue->threads().size(), static_cast<std::size_t>(count));
  // Each signal lets one waiting item go, so it takes as many signals as there are items.
  for (int i = 0; i < count; ++i) release.signal();
  // The queue may drop a thread slightly later than its work ends, so the list is polled.
  ASSERT_TRUE(waitUntil([&] { return queue->threads().empty(); }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(threads.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(names, std::set<std::string>{"com.corvix.tests.thread-queue"});
  EXPECT_EQ(classes, std::set<std::int64_t>{33});
}

TEST(VXQueueTests, ThreadQueueGivesItsThreadsMinusOneForTheDefaultClass) {
  // No class is given, so make falls back to the default one.
  auto queue = VXConcurrentThreadQueue::make("default-class");
  std::atomic<std::int64_t> seen{0};
  dispatch::Semaphore done;
  queue->addWork([&] {
    seen = ns::Thread::current()->qualityOfService();
    done.signal();
  });
  ASSERT_EQ(done.wait(patience), 0);
  EXPECT_EQ(seen, -1);
}

TEST(VXQueueTests, ThreadsFinishTheirWorkAfterTheQueueIsGone) {
  auto queue = VXConcurrentThreadQueue::make("gone");
  dispatch::Semaphore release;
  dispatch::Semaphore done;
  queue->addWork([&] {
    release.wait(patience);
    done.signal();
  });
  // A weak pointer watches the queue without keeping it alive. That it expires while the work is
  // still waiting shows that the running thread does not own the queue.
  const std::weak_ptr<VXConcurrentThreadQueue> watch = queue;
  queue.reset();
  EXPECT_TRUE(watch.expired());
  release.signal();
  EXPECT_EQ(done.wait(patience), 0);
}

TEST(VXQueueTests, DefaultQueueChoosesItsBackingQueueByTheSystemVersion) {
  auto& info = ns::ProcessInfo::processInfo();
  struct Case {
    ns::OperatingSystemVersion version;
    bool threadQueue;
  };
  // 11.0.0 is the boundary itself. 10.15.7 is older in spite of its larger minor and patch
  // numbers, so the comparison has to begin with the major number.
  for (const auto& c : {Case{{11, 0, 0}, true}, Case{{14, 2, 1}, true}, Case{{10, 15, 7}, false}}) {
    // Set before the queue is made, since the choice is made during initialization.
    info.setOperatingSystemVersion(c.version);
    auto queue = VXConcurrentDefaultQueue::make("default", VXQueueQoS::utility);
    const auto actual = queue->actualQueue();
    EXPECT_EQ(dynamic_cast<VXConcurrentThreadQueue*>(actual.get()) != nullptr, c.threadQueue);
    EXPECT_EQ(dynamic_cast<VXConcurrentDispatchQueue*>(actual.get()) != nullptr, !c.threadQueue);
    EXPECT_EQ(actual->name(), "default");
    EXPECT_EQ(actual->qos(), VXQueueQoS::utility);
  }
  // The version belongs to the whole process, so it is put back for the tests that follow.
  info.setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  EXPECT_TRUE(dynamic_cast<VXConcurrentThreadQueue*>(VXConcurrentDefaultQueue::make()->actualQueue().get()));
}

TEST(VXQueueTests, DefaultQueuePassesWorkToAQueueOfTheManagedProgram) {
  auto queue = VXConcurrentDefaultQueue::make("outer");
  std::atomic<int> forwarded{0};
  // Stands in for a queue implemented outside the framework. It runs the work inside addWork:, so
  // the counts can be checked right away and ran needs no atomic.
  auto foreign = objc::ForeignObject::make({"VXQueue"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "addWork:") {
      ++forwarded;
      objc::from<std::function<void()>>(args[0])();
    }
    return objc::Value();
  });
  // Replaces the backing queue that make has already chosen.
  objc::send(queue, "setActualQueue:", foreign);
  int ran = 0;
  queue->addWork([&] { ++ran; });
  EXPECT_EQ(forwarded, 1);
  EXPECT_EQ(ran, 1);
}

TEST(VXQueueDeathTests, AQueueWithoutItsBackingQueueOrWithAnUnknownClassIsAProgrammingError) {
  // A death test runs its statement in a child process, so the fatal error does not end this one.
  EXPECT_DEATH(
      {
        auto queue = VXSerialDispatchQueue::make();
        objc::send(queue, "setDispatchQueue:", objc::Value());
        queue->addWork([] {});
      },
      "VXSerialDispatchQueue: addWork: needs a dispatch queue");
  // 22 is one above the default class; the initializer rejects it before any name or class is
  // stored.
  EXPECT_DEATH(makeQueue("VXConcurrentThreadQueue", "initWithName:qos:", "bad", std::uint64_t{22}),
               "VXConcurrentThreadQueue: 22 is not a quality-of-service class");
}

}  // namespace
