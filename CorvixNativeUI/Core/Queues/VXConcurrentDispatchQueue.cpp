/*
 * Hands work to a concurrent dispatch queue, kept in a holder that is filled during initWithName
 * and can be given another queue later.
 */
#include "CorvixNativeUI/Core/Queues/VXConcurrentDispatchQueue.h"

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

void VXConcurrentDispatchQueue::createBackingQueue() {
  // Reads the name and class, so it has to run after initWithName has stored them.
  dispatchQueue_.make(name(), {.concurrent = true, .qos = dispatchQoS(qos())});
}

void VXConcurrentDispatchQueue::addWork(std::function<void()> work) {
  // The text tells which method failed if the holder has no queue.
  dispatchQueue_.async(std::move(work), "VXConcurrentDispatchQueue: addWork:");
}
