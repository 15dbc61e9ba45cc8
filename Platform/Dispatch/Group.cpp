/*
 * Counts entered work under a mutex and releases waiters and stored notifications when the count
 * returns to zero.
 */
#include "Platform/Dispatch/Group.h"

#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/WorkerPool.h"

namespace dispatch {

void Group::enter() {
  std::lock_guard lock(mutex_);
  ++count_;
}

void Group::leave() {
  std::vector<std::pair<std::shared_ptr<Queue>, std::function<void()>>> due;
  {
    std::lock_guard lock(mutex_);
    if (count_ == 0) ns::fatal("dispatch: a group was left more often than entered");
    if (--count_ > 0) return;
    // Swapping the list out makes each notification fire once; a later round of enter and leave
    // starts with an empty list. The submissions happen after the mutex is released.
    due.swap(notifications_);
    empty_.notify_all();
  }
  for (auto& [queue, work] : due) queue->async(std::move(work));
}

bool Group::wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  const auto isEmpty = [this] { return count_ == 0; };
  if (isEmpty()) return true;
  const detail::BlockedInWait blocked;
  if (!deadline) {
    empty_.wait(lock, isEmpty);
    return true;
  }
  return empty_.wait_until(lock, *deadline, isEmpty);
}

void Group::notify(Queue& queue, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (count_ > 0) {
      // The shared reference keeps the queue alive until the group empties.
      notifications_.emplace_back(std::static_pointer_cast<Queue>(queue.self()), std::move(work));
      return;
    }
  }
  queue.async(std::move(work));
}

}  // namespace dispatch
