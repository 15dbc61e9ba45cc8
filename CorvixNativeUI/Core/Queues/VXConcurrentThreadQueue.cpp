/*
 * Starts a thread for each work item, so there is no backing queue to make and none that addWork
 * could find missing.
 */
#include "CorvixNativeUI/Core/Queues/VXConcurrentThreadQueue.h"

VX_CLASS(VXConcurrentThreadQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = VXNamedQueue::queueMethods());

objc::Ref<VXConcurrentThreadQueue> VXConcurrentThreadQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXConcurrentThreadQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

void VXConcurrentThreadQueue::addWork(std::function<void()> work) {
  threads_.start(name(), qualityOfService(qos()), std::move(work));
}
