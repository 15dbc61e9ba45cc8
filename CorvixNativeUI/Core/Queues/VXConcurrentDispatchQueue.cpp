#include "CorvixNativeUI/Core/Queues/VXConcurrentDispatchQueue.h"

#include "Platform/Base/Fatal.h"

VX_CLASS(VXConcurrentDispatchQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = [] {
        auto methods = VXNamedQueue::queueMethods();
        methods.emplace_back("dispatchQueue", &VXConcurrentDispatchQueue::dispatchQueue);
        methods.emplace_back("setDispatchQueue:", &VXConcurrentDispatchQueue::setDispatchQueue);
        return methods;
      }());

objc::Ref<VXConcurrentDispatchQueue> VXConcurrentDispatchQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXConcurrentDispatchQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

dispatch::QueueRef VXConcurrentDispatchQueue::dispatchQueue() const {
  std::lock_guard lock(mutex_);
  return dispatchQueue_;
}

void VXConcurrentDispatchQueue::setDispatchQueue(dispatch::QueueRef queue) {
  std::lock_guard lock(mutex_);
  dispatchQueue_ = std::move(queue);
}

void VXConcurrentDispatchQueue::createBackingQueue() {
  setDispatchQueue(dispatch::Queue::make(name(), {.concurrent = true, .qos = dispatchQoS(qos())}));
}

void VXConcurrentDispatchQueue::addWork(std::function<void()> work) {
  const auto queue = dispatchQueue();
  if (!queue) ns::fatal("VXConcurrentDispatchQueue: addWork: needs a dispatch queue");
  queue->async(std::move(work));
}
