/*
 * Guards a replaceable queue reference with a mutex and forwards work to it.
 */
#include "Platform/Dispatch/DispatchQueueHolder.h"

#include "Platform/Base/Fatal.h"

namespace dispatch {

void DispatchQueueHolder::make(std::string label, Queue::Attributes attributes) {
  setQueue(Queue::make(std::move(label), attributes));
}

QueueRef DispatchQueueHolder::queue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

void DispatchQueueHolder::setQueue(QueueRef queue) {
  std::lock_guard lock(mutex_);
  queue_ = std::move(queue);
}

void DispatchQueueHolder::async(std::function<void()> work, std::string_view caller) const {
  // The local reference keeps the queue alive if another thread replaces it meanwhile, and the
  // work is submitted without holding the mutex.
  const auto target = queue();
  if (!target) ns::fatal(std::string(caller) + " needs a dispatch queue");
  target->async(std::move(work));
}

}  // namespace dispatch
