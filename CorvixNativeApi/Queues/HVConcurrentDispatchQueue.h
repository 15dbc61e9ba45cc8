#pragma once

#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"
#include "Platform/Dispatch/DispatchQueueHolder.h"

// Runs each block on a concurrent dispatch queue labelled with the name, at the priority's class.
class HVConcurrentDispatchQueue : public HVConcurrentQueue {
 public:
  static objc::Ref<HVConcurrentDispatchQueue> make(std::string name = "", std::int64_t priority = 0);
  OBJC_OBJECT

  dispatch::QueueRef dispatchQueue() const { return dispatchQueue_.queue(); }
  void setDispatchQueue(dispatch::QueueRef queue) { dispatchQueue_.setQueue(std::move(queue)); }
  void createQueue() override;
  // Without a dispatch queue there is nowhere to run the block: a programming error.
  void addWorkWithBlock(std::function<void()> block) override;

 private:
  dispatch::DispatchQueueHolder dispatchQueue_;
};
