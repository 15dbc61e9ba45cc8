/*
 * Hands work to an operation queue, kept in a holder that is filled during initWithName and can be
 * given another queue later.
 */
#include "CorvixNativeUI/Core/Queues/VXConcurrentOperationQueue.h"

VX_CLASS(VXConcurrentOperationQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = [] {
        auto methods = VXNamedQueue::queueMethods();
        methods.emplace_back("operationQueue", &VXConcurrentOperationQueue::operationQueue);
        methods.emplace_back("setOperationQueue:", &VXConcurrentOperationQueue::setOperationQueue);
        return methods;
      }());

objc::Ref<VXConcurrentOperationQueue> VXConcurrentOperationQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXConcurrentOperationQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

// Operation queues take the thread form of the class: 33 for userInteractive, but -1 instead of 21
// for the default class.
void VXConcurrentOperationQueue::createBackingQueue() { operationQueue_.make(name(), qualityOfService(qos())); }

void VXConcurrentOperationQueue::addWork(std::function<void()> work) {
  operationQueue_.addOperation(std::move(work), "VXConcurrentOperationQueue: addWork:");
}
