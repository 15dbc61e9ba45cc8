#include "CorvixNativeApi/Queues/HVConcurrentThreadQueue.h"

#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "HVConcurrentThreadQueue",
    .superclass = "HVConcurrentQueue",
    .alloc = objc::allocate<HVConcurrentThreadQueue>,
}};

}  // namespace

objc::Ref<HVConcurrentThreadQueue> HVConcurrentThreadQueue::make(std::string name, std::int64_t priority) {
  auto queue = std::make_shared<HVConcurrentThreadQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

const objc::Class& HVConcurrentThreadQueue::objcClass() const { return registration.cls(); }

void HVConcurrentThreadQueue::addWorkWithBlock(std::function<void()> block) {
  auto thread = ns::Thread::make(std::move(block));
  thread->setName(name());
  thread->setQualityOfService(qualityOfService());
  thread->start();
}
