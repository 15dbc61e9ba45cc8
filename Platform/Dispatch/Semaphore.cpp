/*
 * Counts signals for waiters under one mutex. A signal goes to a blocked waiter as a wakeup when
 * one is still unserved, and raises the count only otherwise.
 */
#include "Platform/Dispatch/Semaphore.h"

#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/WorkerPool.h"

namespace dispatch {

Semaphore::Semaphore(std::int64_t value) : count_(value) {
  if (value < 0) ns::fatal("dispatch: a semaphore cannot start with a negative count");
}

std::int64_t Semaphore::signal() {
  std::lock_guard lock(mutex_);
  // With two waiters, the first two signals return 1 and a third, before either wakes, raises the
  // count.
  if (waiters_ > wakeups_) {
    ++wakeups_;
    available_.notify_one();
    return 1;
  }
  ++count_;
  return 0;
}

std::int64_t Semaphore::wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  if (count_ > 0) {
    --count_;
    return 0;
  }
  ++waiters_;
  const detail::BlockedInWait blocked;
  const auto woken = [this] { return wakeups_ > 0; };
  bool taken = true;
  if (deadline)
    taken = available_.wait_until(lock, *deadline, woken);
  else
    available_.wait(lock, woken);
  --waiters_;
  if (!taken) return 1;
  --wakeups_;
  return 0;
}

}  // namespace dispatch
