/*
 * Backs the concurrent queue with an operation queue, built by createQueue during initialization
 * and then given each block as an operation.
 */
#include "CorvixNativeApi/Queues/HVConcurrentOperationQueue.h"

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

// Uses qualityOfService rather than qos because operation queues take -1 for the default class,
// where dispatch uses 21. Later priority changes do not reach the existing queue.
void HVConcurrentOperationQueue::createQueue() { operationQueue_.make(name(), qualityOfService()); }

void HVConcurrentOperationQueue::addWorkWithBlock(std::function<void()> block) {
  operationQueue_.addOperation(std::move(block), "HVConcurrentOperationQueue: addWorkWithBlock:");
}
