/*
 * Checks that the holder makes a queue with the requested label, width and class, that work
 * reaches it, and that submitting without a queue ends the process.
 */
#include "Platform/Dispatch/DispatchQueueHolder.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Dispatch/Semaphore.h"

namespace {

using namespace std::chrono_literals;

TEST(DispatchQueueHolderTests, MakesTheQueueItIsAskedForAndRunsWorkOnIt) {
  for (const bool concurrent : {false, true}) {
    dispatch::DispatchQueueHolder holder;
    holder.make("com.corvix.tests.holder", {.concurrent = concurrent, .qos = dispatch::QoS::utility});
    const auto queue = holder.queue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->label(), "com.corvix.tests.holder");
    EXPECT_EQ(queue->isConcurrent(), concurrent);
    EXPECT_EQ(queue->qos(), dispatch::QoS::utility);
    dispatch::Semaphore ran;
    // The work captures the local semaphore, so the test waits for its signal before the loop goes
    // on.
    holder.async([&] { ran.signal(); }, "Caller: work:");
    EXPECT_EQ(ran.wait(10s), 0);
  }
}

TEST(DispatchQueueHolderDeathTests, WorkWithoutAQueueIsAProgrammingErrorOfTheCaller) {
  dispatch::DispatchQueueHolder holder;
  // Making a queue first shows that clearing it with null brings back the fatal case.
  holder.make("cleared", {});
  holder.setQueue(nullptr);
  EXPECT_DEATH(holder.async([] {}, "Caller: work:"), "Caller: work: needs a dispatch queue");
}

}  // namespace
