#include "CorvixNativeUI/Core/Queues/VXConcurrentThreadQueue.h"

#include <algorithm>
#include <memory>

VX_CLASS(VXConcurrentThreadQueue,
         .protocols = {"VXQueue"},
         .instanceMethods = VXNamedQueue::queueMethods());

objc::Ref<VXConcurrentThreadQueue> VXConcurrentThreadQueue::make(std::string name, VXQueueQoS qos) {
  auto queue = std::make_shared<VXConcurrentThreadQueue>();
  queue->initWithName(std::move(name), qos);
  return queue;
}

void VXConcurrentThreadQueue::addWork(std::function<void()> work) {
  const std::weak_ptr<VXConcurrentThreadQueue> weakQueue = std::static_pointer_cast<VXConcurrentThreadQueue>(self());
  // Filled before the thread starts; the body only needs to know which thread to remove.
  auto holder = std::make_shared<const ns::Thread*>(nullptr);
  auto thread = ns::Thread::make([weakQueue, holder, work = std::move(work)] {
    work();
    if (auto queue = weakQueue.lock()) queue->removeThread(*holder);
  });
  thread->setName(name());
  thread->setQualityOfService(qualityOfService(qos()));
  *holder = thread.get();
  threadsLock_.wait();
  threads_.push_back(thread);
  threadsLock_.signal();
  thread->start();
}

std::vector<ns::ThreadRef> VXConcurrentThreadQueue::threads() const {
  threadsLock_.wait();
  auto copy = threads_;
  threadsLock_.signal();
  return copy;
}

void VXConcurrentThreadQueue::removeThread(const ns::Thread* thread) {
  threadsLock_.wait();
  std::erase_if(threads_, [thread](const ns::ThreadRef& t) { return t.get() == thread; });
  threadsLock_.signal();
}
