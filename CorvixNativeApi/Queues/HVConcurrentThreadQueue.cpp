/*
 * Hands each block to a thread started for it, passing along the queue's name and the quality of
 * service as they stand when the block is added.
 */
#include "CorvixNativeApi/Queues/HVConcurrentThreadQueue.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(HVConcurrentThreadQueue, .superclass = "HVConcurrentQueue");

objc::Ref<HVConcurrentThreadQueue> HVConcurrentThreadQueue::make(std::string name, std::int64_t priority) {
  auto queue = std::make_shared<HVConcurrentThreadQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

void HVConcurrentThreadQueue::addWorkWithBlock(std::function<void()> block) {
  threads_.start(name(), qualityOfService(), std::move(block));
}
