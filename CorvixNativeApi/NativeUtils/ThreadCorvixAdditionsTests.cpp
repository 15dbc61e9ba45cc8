/*
 * Checks on which thread and when the block-running additions to NSThread run their blocks,
 * through messages and direct calls. Main-queue blocks need the main run loop, so the tests run it
 * until atomic flags set by the blocks show that they are done, for ten seconds at most.
 */
#include "CorvixNativeApi/NativeUtils/ThreadCorvixAdditions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Send.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const objc::Value threads() { return objc::getClass("NSThread"); }

// Two cases: on the main thread the block has run when the call returns, without any run loop;
// from another thread the call waits for the main queue.
TEST(ThreadCorvixAdditionsTests, OnTheMainThreadAtOnceOrWaitedFor) {
  bool ranHere = false;
  objc::send(threads(), "HV_performBlockOnMainThread:", std::function<void()>([&] { ranHere = ns::Thread::isMainThread(); }));
  EXPECT_TRUE(ranHere);

  std::atomic<bool> onMain = false, returned = false;
  std::thread caller([&] {
    HV_performBlockOnMainThread([&] { onMain = ns::Thread::isMainThread(); });
    returned = true;  // only after the block ran
  });
  // The main loop must run before the join, because the caller is blocked until the main thread
  // has executed its block.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return returned.load(); }, 10s));
  caller.join();
  EXPECT_TRUE(onMain);
}

TEST(ThreadCorvixAdditionsTests, WithoutBlockingAndInTheBackground) {
  std::atomic<bool> mainRan = false, backgroundRan = false, backgroundOffMain = false;
  objc::send(threads(), "HV_performBlockOnMainThreadWithoutBlocking:", std::function<void()>([&] { mainRan = true; }));
  EXPECT_FALSE(mainRan);  // queued, not run inside the call
  objc::send(threads(), "HV_performBlockInBackground:", std::function<void()>([&] {
               // Stored before backgroundRan, since the waiting condition looks at that flag and
               // this result is read once it holds.
               backgroundOffMain = !ns::Thread::isMainThread();
               backgroundRan = true;
             }));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return mainRan && backgroundRan; }, 10s));
  EXPECT_TRUE(backgroundOffMain);
}

TEST(ThreadCorvixAdditionsTests, DelayedBlocksDoNotRunEarly) {
  const auto start = Clock::now();
  // Elapsed clock ticks, with 0 meaning that the block has not run yet; a block that ran after its
  // delay cannot store 0.
  std::atomic<Clock::rep> background = 0, main = 0;
  std::atomic<bool> mainOnMain = false;
  objc::send(threads(), "HV_performBlock:afterDelay:",
             std::function<void()>([&] { background = (Clock::now() - start).count(); }), 0.2);
  objc::send(threads(), "HV_performBlockOnMainThread:afterDelay:", std::function<void()>([&] {
               main = (Clock::now() - start).count();
               mainOnMain = ns::Thread::isMainThread();
             }),
             0.2);
  // Only the lower bound of the delay is tested exactly, as a busy machine may run the blocks
  // later.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return background != 0 && main != 0; }, 10s));
  EXPECT_GE(Clock::duration(background.load()), 200ms);
  EXPECT_GE(Clock::duration(main.load()), 200ms);
  EXPECT_TRUE(mainOnMain);

  // A negative or NaN delay runs as soon as it can.
  std::atomic<int> soon = 0;
  // Neither value may count as a long wait, or the counter would not reach 2 within the ten
  // seconds.
  HV_performBlockAfterDelay([&] { ++soon; }, -5);
  HV_performBlockAfterDelay([&] { ++soon; }, std::nan(""));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return soon == 2; }, 10s));
}

}  // namespace
