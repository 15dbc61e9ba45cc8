#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace dispatch {

// A counting semaphore: waits take one from the count, blocking while it is zero.
class Semaphore {
 public:
  // A negative initial count is a programming error.
  explicit Semaphore(std::int64_t value = 0);
  static std::shared_ptr<Semaphore> make(std::int64_t value = 0) { return std::make_shared<Semaphore>(value); }

  // Non-zero when a waiting thread was woken.
  std::int64_t signal();
  // Zero when the count was taken, non-zero when the deadline passed first (none: no limit).
  std::int64_t wait(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  std::int64_t wait(std::chrono::steady_clock::duration timeout) {
    return wait(std::chrono::steady_clock::now() + timeout);
  }

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  std::int64_t count_;
  std::int64_t waiters_ = 0;
  // Signals not yet taken by a woken waiter, so a late waiter cannot take a woken one's count.
  std::int64_t wakeups_ = 0;
};

}  // namespace dispatch
