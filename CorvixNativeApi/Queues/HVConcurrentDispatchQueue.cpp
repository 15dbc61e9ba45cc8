/*
 * Backs the concurrent queue with a dispatch queue: make constructs the object and initializes it,
 * which stores name and priority and then calls createQueue here. Blocks then go to the held
 * queue.
 */
#include "CorvixNativeApi/Queues/HVConcurrentDispatchQueue.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(HVConcurrentDispatchQueue,
         .superclass = "HVConcurrentQueue",
         .instanceMethods = {
              {"dispatchQueue", &HVConcurrentDispatchQueue::dispatchQueue},
              {"setDispatchQueue:", &HVConcurrentDispatchQueue::setDispatchQueue},
          });

objc::Ref<HVConcurrentDispatchQueue> HVConcurrentDispatchQueue::make(std::string name, std::int64_t priority) {
  auto queue = std::make_shared<HVConcurrentDispatchQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

// Name and class are read once, so a later setName or setPriority does not change the existing
// dispatch queue.
void HVConcurrentDispatchQueue::createQueue() {
  dispatchQueue_.make(name(), {.concurrent = true, .qos = static_cast<dispatch::QoS>(qos())});
}

void HVConcurrentDispatchQueue::addWorkWithBlock(std::function<void()> block) {
  dispatchQueue_.async(std::move(block), "HVConcurrentDispatchQueue: addWorkWithBlock:");
}
