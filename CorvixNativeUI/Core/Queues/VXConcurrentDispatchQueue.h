#pragma once

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/DispatchQueueHolder.h"

// Runs work items on a concurrent dispatch queue; they may run at the same time.
class VXConcurrentDispatchQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentDispatchQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  dispatch::QueueRef dispatchQueue() const { return dispatchQueue_.queue(); }
  void setDispatchQueue(dispatch::QueueRef queue) { dispatchQueue_.setQueue(std::move(queue)); }
  // Without a dispatch queue there is nowhere to run the work: a programming error.
  void addWork(std::function<void()> work) override;

 protected:
  void createBackingQueue() override;

 private:
  dispatch::DispatchQueueHolder dispatchQueue_;
};
