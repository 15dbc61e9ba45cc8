#pragma once

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/DispatchQueueHolder.h"

// Runs work items one at a time, in the order they were added, on a serial dispatch queue.
class VXSerialDispatchQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXSerialDispatchQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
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
