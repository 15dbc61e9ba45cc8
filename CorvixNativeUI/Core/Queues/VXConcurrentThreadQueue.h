#pragma once

#include <vector>

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/WorkThreads.h"

// Runs every work item on a thread of its own, named after the queue. The queue keeps the threads
// whose work has not finished; destroying the queue lets them finish.
class VXConcurrentThreadQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentThreadQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  void addWork(std::function<void()> work) override;
  // The threads whose work has not finished yet.
  std::vector<ns::ThreadRef> threads() const { return threads_.threads(); }

 protected:
  void createBackingQueue() override {}

 private:
  dispatch::WorkThreads threads_;
};
