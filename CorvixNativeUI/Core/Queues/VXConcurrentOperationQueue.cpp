#include "CorvixNativeUI/Core/Queues/VXConcurrentOperationQueue.h"

#include "Platform/Base/Fatal.h"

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

ns::OperationQueueRef VXConcurrentOperationQueue::operationQueue() const {
  std::lock_guard lock(mutex_);
  return operationQueue_;
}

void VXConcurrentOperationQueue::setOperationQueue(ns::OperationQueueRef queue) {
  std::lock_guard lock(mutex_);
  operationQueue_ = std::move(queue);
}

void VXConcurrentOperationQueue::createBackingQueue() {
  auto queue = ns::OperationQueue::make();
  queue->setName(name());
  queue->setQualityOfService(qualityOfService(qos()));
  setOperationQueue(std::move(queue));
}

void VXConcurrentOperationQueue::addWork(std::function<void()> work) {
  const auto queue = operationQueue();
  if (!queue) ns::fatal("VXConcurrentOperationQueue: addWork: needs an operation queue");
  queue->addOperation(std::move(work));
}
