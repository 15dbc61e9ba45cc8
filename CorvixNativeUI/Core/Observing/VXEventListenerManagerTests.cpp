/*
 * Exercises the weak listener registry: order of registration, uniqueness by identity,
 * disappearance of dead listeners, changes made during notification, and use from several threads.
 * Listeners are owned by the tests' own shared pointers, so resetting one is what makes its entry
 * die. Notification follows the pattern callers use: take the vector from listeners(), then call
 * each element without the registry's lock.
 */
#include "CorvixNativeUI/Core/Observing/VXEventListenerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"

namespace {

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void eventHappened() = 0;
};

class CountingListener final : public Listener {
 public:
  void eventHappened() override { ++count; }
  // Atomic because the threaded test notifies one listener from four threads at once.
  std::atomic<int> count{0};
};

using Manager = VXEventListenerManager<Listener>;
using Listeners = std::vector<std::shared_ptr<Listener>>;

TEST(VXEventListenerManagerTests, KeepsListenersOnceInTheOrderAdded) {
  Manager manager;
  auto a = std::make_shared<CountingListener>();
  auto b = std::make_shared<CountingListener>();
  auto c = std::make_shared<CountingListener>();
  manager.addListener(a);
  manager.addListener(b);
  manager.addListener(a);
  manager.addListener(c);
  EXPECT_EQ(manager.listeners(), (Listeners{a, b, c}));
  // The vector returned on the line before is already destroyed, so a count of 1 shows that the
  // manager itself holds no strong reference.
  EXPECT_EQ(a.use_count(), 1);
}

TEST(VXEventListenerManagerTests, DropsListenersThatAreGoneAndAppendsNewOnesBehindTheSurvivors) {
  Manager manager;
  auto a = std::make_shared<CountingListener>();
  auto b = std::make_shared<CountingListener>();
  manager.addListener(a);
  manager.addListener(b);
  a.reset();
  EXPECT_EQ(manager.listeners(), (Listeners{b}));
  auto c = std::make_shared<CountingListener>();
  manager.addListener(c);
  EXPECT_EQ(manager.listeners(), (Listeners{b, c}));
}

TEST(VXEventListenerManagerTests, RemovingIsByIdentityAndReAddingGoesToTheEnd) {
  Manager manager;
  auto a = std::make_shared<CountingListener>();
  auto b = std::make_shared<CountingListener>();
  auto stranger = std::make_shared<CountingListener>();
  manager.addListener(a);
  manager.addListener(b);
  // Removing a listener that was never added leaves the list as it was.
  manager.removeListener(stranger);
  EXPECT_EQ(manager.listeners(), (Listeners{a, b}));
  manager.removeListener(a);
  EXPECT_EQ(manager.listeners(), (Listeners{b}));
  manager.addListener(a);
  EXPECT_EQ(manager.listeners(), (Listeners{b, a}));
}

TEST(VXEventListenerManagerTests, AListenerMayChangeTheRegistryWhileBeingNotified) {
  Manager manager;
  auto a = std::make_shared<CountingListener>();
  struct Remover final : Listener {
    Manager* manager = nullptr;
    std::shared_ptr<Listener> victim;
    void eventHappened() override { manager->removeListener(victim); }
  };
  auto remover = std::make_shared<Remover>();
  remover->manager = &manager;
  remover->victim = a;
  manager.addListener(remover);
  manager.addListener(a);
  // The loop runs over a snapshot of strong references. The remover comes first and takes its
  // victim out of the registry, yet the victim is still called once; only the next snapshot lacks
  // it. Because the lock is free by then, removeListener does not deadlock.
  for (const auto& listener : manager.listeners()) listener->eventHappened();
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(manager.listeners(), (Listeners{remover}));
}

TEST(VXEventListenerManagerTests, ThreadsAddRemoveAndNotifyAtTheSameTime) {
  Manager manager;
  auto permanent = std::make_shared<CountingListener>();
  manager.addListener(permanent);
  constexpr int threads = 4;
  std::atomic<int> finished{0};
  dispatch::Semaphore done;
  for (int t = 0; t < threads; ++t)
    ns::Thread::make([&] {
      for (int i = 0; i < 200; ++i) {
        auto own = std::make_shared<CountingListener>();
        manager.addListener(own);
        for (const auto& listener : manager.listeners()) listener->eventHappened();
        // Odd rounds leave their listener registered; it dies at the end of the round and a later
        // cleanup drops its entry.
        if (i % 2 == 0) manager.removeListener(own);
      }
      // The last thread to finish signals. Its loops and snapshots are over by then, so no
      // temporary listener is still alive.
      if (++finished == threads) done.signal();
    })->start();
  ASSERT_EQ(done.wait(std::chrono::seconds(30)), 0);
  // The permanent listener is in every snapshot, which gives 4 * 200 = 800 calls.
  EXPECT_EQ(permanent->count, threads * 200);
  EXPECT_EQ(manager.listeners(), (Listeners{permanent}));
}

}  // namespace
