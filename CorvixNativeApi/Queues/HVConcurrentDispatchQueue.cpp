#include "CorvixNativeApi/Queues/HVConcurrentDispatchQueue.h"

#include "Platform/Base/Fatal.h"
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

dispatch::QueueRef HVConcurrentDispatchQueue::dispatchQueue() const {
  std::lock_guard lock(queueMutex_);
  return dispatchQueue_;
}

void HVConcurrentDispatchQueue::setDispatchQueue(dispatch::QueueRef queue) {
  std::lock_guard lock(queueMutex_);
  dispatchQueue_ = std::move(queue);
}

void HVConcurrentDispatchQueue::createQueue() {
  setDispatchQueue(dispatch::Queue::make(name(), {.concurrent = true, .qos = static_cast<dispatch::QoS>(qos())}));
}

void HVConcurrentDispatchQueue::addWorkWithBlock(std::function<void()> block) {
  const auto queue = dispatchQueue();
  if (!queue) ns::fatal("HVConcurrentDispatchQueue: addWorkWithBlock: needs a dispatch queue");
  queue->async(std::move(block));
}
