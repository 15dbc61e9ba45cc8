#pragma once

#include <mutex>

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/OperationQueue.h"

// Runs work items as block operations of an operation queue.
class VXConcurrentOperationQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentOperationQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  ns::OperationQueueRef operationQueue() const;
  void setOperationQueue(ns::OperationQueueRef queue);
  // Without an operation queue there is nowhere to run the work: a programming error.
  void addWork(std::function<void()> work) override;

 protected:
  void createBackingQueue() override;

 private:
  mutable std::mutex mutex_;
  ns::OperationQueueRef operationQueue_;
};
