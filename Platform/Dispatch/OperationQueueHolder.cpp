/*
 * Guards a replaceable operation queue with a mutex and forwards blocks to it.
 */
#include "Platform/Dispatch/OperationQueueHolder.h"

#include "Platform/Base/Fatal.h"

namespace dispatch {

void OperationQueueHolder::make(std::string name, std::int64_t qualityOfService) {
  auto queue = ns::OperationQueue::make();
  queue->setName(std::move(name));
  queue->setQualityOfService(qualityOfService);
  // Published only once the name and class are set, so other threads never see a half-configured
  // queue.
  setQueue(std::move(queue));
}

ns::OperationQueueRef OperationQueueHolder::queue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

void OperationQueueHolder::setQueue(ns::OperationQueueRef queue) {
  std::lock_guard lock(mutex_);
  queue_ = std::move(queue);
}

void OperationQueueHolder::addOperation(std::function<void()> work, std::string_view caller) const {
  // The local reference keeps the queue alive for the call even if the holder is cleared
  // meanwhile.
  const auto target = queue();
  if (!target) ns::fatal(std::string(caller) + " needs an operation queue");
  target->addOperation(std::move(work));
}

}  // namespace dispatch
