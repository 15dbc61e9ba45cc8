#pragma once

#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"
#include "Platform/Dispatch/OperationQueueHolder.h"

// Runs each block as an operation of an operation queue named after the queue.
class HVConcurrentOperationQueue : public HVConcurrentQueue {
 public:
  static objc::Ref<HVConcurrentOperationQueue> make(std::string name = "", std::int64_t priority = 0);
  OBJC_OBJECT

  ns::OperationQueueRef operationQueue() const { return operationQueue_.queue(); }
  void setOperationQueue(ns::OperationQueueRef queue) { operationQueue_.setQueue(std::move(queue)); }
  void createQueue() override;
  // Without an operation queue there is nowhere to run the block: a programming error.
  void addWorkWithBlock(std::function<void()> block) override;

 private:
  dispatch::OperationQueueHolder operationQueue_;
};
