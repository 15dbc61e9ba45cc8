/*
 * Forwards work to a backing queue, which createBackingQueue picks during initWithName and
 * setActualQueue can replace later. The mutex guards just the reference to that queue.
 */
#include "CorvixNativeUI/Core/Queues/VXConcurrentDefaultQueue.h"

#include "CorvixNativeUI/Core/Queues/VXConcurrentDispatchQueue.h"
#include "CorvixNativeUI/Core/Queues/VXConcurrentThreadQueue.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/ProcessInfo.h"

VX_CLASS(VXConcurrentDefaultQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = [] {
        auto methods = VXNamedQueue::queueMethods();
        methods.emplace_back("actualQueue", &VXConcurrentDefaultQueue::actualQueue);
        methods.emplace_back("setActualQueue:", &VXConcurrentDefaultQueue::setActualQueue);
        return methods;
      }());

objc::Ref<VXConcurrentDefaultQueue> VXConcurrentDefaultQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXConcurrentDefaultQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

objc::Ref<VXQueue> VXConcurrentDefaultQueue::actualQueue() const {
  std::lock_guard lock(mutex_);
  return actualQueue_;
}

void VXConcurrentDefaultQueue::setActualQueue(objc::Ref<VXQueue> queue) {
  std::lock_guard lock(mutex_);
  actualQueue_ = std::move(queue);
}

void VXConcurrentDefaultQueue::createBackingQueue() {
  // For example, 10.15.7 gets the dispatch queue, while 11.0.0 and 14.2.1 get the thread queue.
  // Either one takes over this queue's name and class.
  if (enableBigSurWorkarounds_ && ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0}))
    setActualQueue(VXConcurrentThreadQueue::make(name(), qos()));
  else
    setActualQueue(VXConcurrentDispatchQueue::make(name(), qos()));
}

void VXConcurrentDefaultQueue::addWork(std::function<void()> work) {
  // The copied reference keeps the queue alive if another thread replaces it meanwhile. The lock
  // is already released, so work that runs inside the call may use actualQueue again without
  // deadlock.
  const auto queue = actualQueue();
  if (!queue) ns::fatal("VXConcurrentDefaultQueue: addWork: needs a backing queue");
  queue->addWork(std::move(work));
}
