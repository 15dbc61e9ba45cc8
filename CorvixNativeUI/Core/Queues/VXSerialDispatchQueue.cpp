/*
 * Registers a queue class that adds a getter and a setter for its dispatch queue to the methods of
 * named queues, and passes work on to a holder around a non-concurrent dispatch queue. The name
 * and quality of service must be in place before createBackingQueue runs, since it reads both.
 */
#include "CorvixNativeUI/Core/Queues/VXSerialDispatchQueue.h"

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

void VXSerialDispatchQueue::createBackingQueue() {
  dispatchQueue_.make(name(), {.concurrent = false, .qos = dispatchQoS(qos())});
}

void VXSerialDispatchQueue::addWork(std::function<void()> work) {
  dispatchQueue_.async(std::move(work), "VXSerialDispatchQueue: addWork:");
}
