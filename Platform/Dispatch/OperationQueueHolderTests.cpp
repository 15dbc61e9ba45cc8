/*
 * Checks that the holder makes a queue with the requested name and class at the default width,
 * that a block added through it runs, and that adding without a queue ends the process.
 */
#include "Platform/Dispatch/OperationQueueHolder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(OperationQueueHolderTests, MakesANamedQueueOfTheClassAndTheDefaultWidth) {
  dispatch::OperationQueueHolder holder;
  holder.make("com.corvix.tests.operations", 17);
  const auto queue = holder.queue();
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->name(), "com.corvix.tests.operations");
  EXPECT_EQ(queue->qualityOfService(), 17);
  EXPECT_EQ(queue->maxConcurrentOperationCount(), ns::OperationQueue::defaultMaxConcurrentOperationCount);
  std::atomic<int> ran{0};
  holder.addOperation([&] { ++ran; }, "Caller: work:");
  // The block refers to a local counter, so the wait must come before both the check and the end
  // of the test.
  queue->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 1);
}

TEST(OperationQueueHolderDeathTests, WorkWithoutAQueueIsAProgrammingErrorOfTheCaller) {
  dispatch::OperationQueueHolder holder;
  // A holder on which make was never called has a null queue.
  EXPECT_DEATH(holder.addOperation([] {}, "Caller: work:"), "Caller: work: needs an operation queue");
}

}  // namespace
