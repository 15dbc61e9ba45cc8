#pragma once

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/OperationQueueHolder.h"

// Runs work items as block operations of an operation queue.
class VXConcurrentOperationQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentOperationQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  ns::OperationQueueRef operationQueue() const { return operationQueue_.queue(); }
  void setOperationQueue(ns::OperationQueueRef queue) { operationQueue_.setQueue(std::move(queue)); }
  // Without an operation queue there is nowhere to run the work: a programming error.
  void addWork(std::function<void()> work) override;

 protected:
  void createBackingQueue() override;

 private:
  dispatch::OperationQueueHolder operationQueue_;
};
