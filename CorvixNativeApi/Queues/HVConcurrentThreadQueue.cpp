#include "CorvixNativeApi/Queues/HVConcurrentThreadQueue.h"

#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(HVConcurrentThreadQueue, .superclass = "HVConcurrentQueue");

objc::Ref<HVConcurrentThreadQueue> HVConcurrentThreadQueue::make(std::string name, std::int64_t priority) {
  auto queue = std::make_shared<HVConcurrentThreadQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

void HVConcurrentThreadQueue::addWorkWithBlock(std::function<void()> block) {
  auto thread = ns::Thread::make(std::move(block));
  thread->setName(name());
  thread->setQualityOfService(qualityOfService());
  thread->start();
}
