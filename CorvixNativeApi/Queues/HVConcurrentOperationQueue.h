#pragma once

#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"
#include "Platform/Dispatch/OperationQueue.h"

// Runs each block as an operation of an operation queue named after the queue.
class HVConcurrentOperationQueue : public HVConcurrentQueue {
 public:
  static objc::Ref<HVConcurrentOperationQueue> make(std::string name = "", std::int64_t priority = 0);
  OBJC_OBJECT

  ns::OperationQueueRef operationQueue() const;
  void setOperationQueue(ns::OperationQueueRef queue);
  void createQueue() override;
  // Without an operation queue there is nowhere to run the block: a programming error.
  void addWorkWithBlock(std::function<void()> block) override;

 private:
  mutable std::mutex queueMutex_;
  ns::OperationQueueRef operationQueue_;
};
