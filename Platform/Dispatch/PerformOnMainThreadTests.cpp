/*
 * Checks the three routes of the call: directly on the main thread, queued for later, and blocking
 * from a worker. The test body occupies the main thread, so queued or synced work runs only while
 * the body drives the main run loop.
 */
#include "Platform/Dispatch/PerformOnMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// Keeps the argument it was sent and whether that was on the main thread.
class Receiver final : public objc::Object {
 public:
  OBJC_OBJECT
  void take(const objc::Value& value) {
    received = value;
    onMain = Thread::isMainThread();
    ++calls;
  }
  objc::Value received;
  // Atomic, like the call count, because the worker thread reads both while the main thread writes
  // them.
  std::atomic<bool> onMain = false;
  std::atomic<int> calls = 0;
};

OBJC_CLASS(Receiver, "PerformOnMainThreadTestsReceiver", .alloc = objc::allocate<Receiver>,
           .instanceMethods = {{"take:", &Receiver::take}});

namespace {

TEST(PerformOnMainThreadTests, WaitingRunsOnTheMainThreadBeforeReturningAndQueuingLater) {
  const auto receiver = std::make_shared<Receiver>();
  const objc::Value target(receiver);
  objc::send(target, "performSelectorOnMainThread:withObject:waitUntilDone:", "take:", "now", true);
  EXPECT_EQ(receiver->calls, 1) << "on the main thread itself, at once";
  EXPECT_EQ(*receiver->received.string(), "now");

  objc::send(target, "performSelectorOnMainThread:withObject:waitUntilDone:", "take:", "later", false);
  // Still 1: the queued send waits until the main loop makes a pass.
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return receiver->calls == 2; }, std::chrono::seconds(10)));

  std::atomic<bool> done = false;
  bool ranBeforeReturn = false;
  std::thread worker([&] {
    performSelectorOnMainThread(target, "take:", objc::Value("from a worker"), true);
    // True only if the third call had already run, on the main thread, when the blocking call
    // returned.
    ranBeforeReturn = receiver->calls == 3 && receiver->onMain;
    done = true;
  });
  // The loop must run before the join: joining first would block the thread the worker is waiting
  // for.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(10)));
  worker.join();
  EXPECT_TRUE(ranBeforeReturn);
}

}  // namespace
}  // namespace ns
