#include "CorvixNativeUI/Core/Queues/VXSerialDispatchQueue.h"

#include "Platform/Base/Fatal.h"

VX_CLASS(VXSerialDispatchQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = [] {
        auto methods = VXNamedQueue::queueMethods();
        methods.emplace_back("dispatchQueue", &VXSerialDispatchQueue::dispatchQueue);
        methods.emplace_back("setDispatchQueue:", &VXSerialDispatchQueue::setDispatchQueue);
        return methods;
      }());

objc::Ref<VXSerialDispatchQueue> VXSerialDispatchQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXSerialDispatchQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

dispatch::QueueRef VXSerialDispatchQueue::dispatchQueue() const {
  std::lock_guard lock(mutex_);
  return dispatchQueue_;
}

void VXSerialDispatchQueue::setDispatchQueue(dispatch::QueueRef queue) {
  std::lock_guard lock(mutex_);
  dispatchQueue_ = std::move(queue);
}

void VXSerialDispatchQueue::createBackingQueue() {
  setDispatchQueue(dispatch::Queue::make(name(), {.concurrent = false, .qos = dispatchQoS(qos())}));
}

void VXSerialDispatchQueue::addWork(std::function<void()> work) {
  const auto queue = dispatchQueue();
  if (!queue) ns::fatal("VXSerialDispatchQueue: addWork: needs a dispatch queue");
  queue->async(std::move(work));
}
