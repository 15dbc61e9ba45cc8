/*
 * Runs blocks on the main queue or on the global queue, at once, queued or after a delay, and
 * registers these functions as class methods of NSThread. The registered methods only forward to
 * the functions, so both routes behave alike. An empty block is ignored by each function. Only
 * HV_performBlockOnMainThread waits for its block; the others move the block into the queue and
 * return.
 */
#include "CorvixNativeApi/NativeUtils/ThreadCorvixAdditions.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The cap is 3,153,600,000 seconds, about 3.15e18 nanoseconds, against a 64-bit limit of about
// 9.22e18. An infinite delay is cut to the same value.
std::chrono::steady_clock::duration delayOf(double seconds) {
  // Written as a negation because a comparison with NaN is false: NaN, zero and negative values
  // all leave here with no delay.
  if (!(seconds > 0)) return {};
  // Beyond a century is for ever enough, and keeps the nanoseconds inside 64 bits.
  const double bounded = std::min(seconds, 100.0 * 365 * 24 * 3600);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bounded));
}

const objc::CategoryRegistration category{{
    .className = "NSThread",
    .classMethods = {
        {"HV_performBlockOnMainThread:", [](std::function<void()> block) { HV_performBlockOnMainThread(block); }},
        {"HV_performBlockOnMainThreadWithoutBlocking:",
         [](std::function<void()> block) { HV_performBlockOnMainThreadWithoutBlocking(std::move(block)); }},
        {"HV_performBlockInBackground:",
         [](std::function<void()> block) { HV_performBlockInBackground(std::move(block)); }},
        {"HV_performBlock:afterDelay:",
         [](std::function<void()> block, double delay) { HV_performBlockAfterDelay(std::move(block), delay); }},
        {"HV_performBlockOnMainThread:afterDelay:",
         [](std::function<void()> block, double delay) {
           HV_performBlockOnMainThreadAfterDelay(std::move(block), delay);
         }},
    },
}};

}  // namespace

void HV_performBlockOnMainThread(const std::function<void()>& block) {
  if (!block) return;
  // Waiting on the main queue from the main thread would deadlock, since the block could not start
  // until the wait ended.
  if (ns::Thread::isMainThread())
    block();
  else
    dispatch::Queue::main().sync(block);
}

// Queued even when called on the main thread, so the block runs after the current work has
// returned to the run loop.
void HV_performBlockOnMainThreadWithoutBlocking(std::function<void()> block) {
  if (block) dispatch::Queue::main().async(std::move(block));
}

void HV_performBlockInBackground(std::function<void()> block) {
  if (block) dispatch::Queue::global().async(std::move(block));
}

void HV_performBlockAfterDelay(std::function<void()> block, double delay) {
  if (block) dispatch::Queue::global().asyncAfter(delayOf(delay), std::move(block));
}

void HV_performBlockOnMainThreadAfterDelay(std::function<void()> block, double delay) {
  if (block) dispatch::Queue::main().asyncAfter(delayOf(delay), std::move(block));
}
