#pragma once

#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"
#include "Platform/Dispatch/WorkThreads.h"

// Runs every block on a new thread of its own, named after the queue.
class HVConcurrentThreadQueue : public HVConcurrentQueue {
 public:
  static objc::Ref<HVConcurrentThreadQueue> make(std::string name = "", std::int64_t priority = 0);
  OBJC_OBJECT

  void addWorkWithBlock(std::function<void()> block) override;

 private:
  dispatch::WorkThreads threads_;
};
