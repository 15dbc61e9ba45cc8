#include "Platform/Dispatch/OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/Dispatch/QoS.h"

namespace {

TEST(OperationQueueTests, RunsEveryOperationAtItsQualityOfService) {
  auto queue = ns::OperationQueue::make();
  queue->setName("operations");
  queue->setQualityOfService(25);
  EXPECT_EQ(queue->maxConcurrentOperationCount(), -1);
  std::atomic<int> ran{0};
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
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

}  // namespace
