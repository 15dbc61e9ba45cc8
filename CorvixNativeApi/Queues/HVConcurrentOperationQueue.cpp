#include "CorvixNativeApi/Queues/HVConcurrentOperationQueue.h"

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(HVConcurrentOperationQueue,
         .superclass = "HVConcurrentQueue",
         .instanceMethods = {
              {"operationQueue", &HVConcurrentOperationQueue::operationQueue},
              {"setOperationQueue:", &HVConcurrentOperationQueue::setOperationQueue},
          });

objc::Ref<HVConcurrentOperationQueue> HVConcurrentOperationQueue::make(std::string name, std::int64_t priority) {
  auto queue = std::make_shared<HVConcurrentOperationQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

ns::OperationQueueRef HVConcurrentOperationQueue::operationQueue() const {
  std::lock_guard lock(queueMutex_);
  return operationQueue_;
}

void HVConcurrentOperationQueue::setOperationQueue(ns::OperationQueueRef queue) {
  std::lock_guard lock(queueMutex_);
  operationQueue_ = std::move(queue);
}

void HVConcurrentOperationQueue::createQueue() {
  auto queue = ns::OperationQueue::make();
  queue->setName(name());
  queue->setQualityOfService(qualityOfService());
  setOperationQueue(std::move(queue));
}

void HVConcurrentOperationQueue::addWorkWithBlock(std::function<void()> block) {
  const auto queue = operationQueue();
  if (!queue) ns::fatal("HVConcurrentOperationQueue: addWorkWithBlock: needs an operation queue");
  queue->addOperation(std::move(block));
}
