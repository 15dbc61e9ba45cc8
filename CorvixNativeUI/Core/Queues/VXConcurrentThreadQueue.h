#pragma once

#include <vector>

#include "CorvixNativeUI/Core/Queues/VXQueue.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"

// Runs every work item on a thread of its own, named after the queue. The queue keeps the threads
// whose work has not finished; destroying the queue lets them finish.
class VXConcurrentThreadQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentThreadQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  void addWork(std::function<void()> work) override;
  // The threads whose work has not finished yet.
  std::vector<ns::ThreadRef> threads() const;

 protected:
  void createBackingQueue() override {}

 private:
  void removeThread(const ns::Thread* thread);

  mutable dispatch::Semaphore threadsLock_{1};
  std::vector<ns::ThreadRef> threads_;
};
