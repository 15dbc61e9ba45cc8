#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dispatch {

class Queue;

// Counts work in flight; waiters and notifications run once the count is back at zero.
class Group {
 public:
  static std::shared_ptr<Group> make() { return std::make_shared<Group>(); }

  void enter();
  // Leaving more often than entering is a programming error.
  void leave();
  // True when the group emptied before the deadline (none: wait without limit).
  bool wait(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  // Submits the work to the queue once the group is empty (at once when it is now).
  void notify(Queue& queue, std::function<void()> work);

 private:
  std::mutex mutex_;
  std::condition_variable empty_;
  std::size_t count_ = 0;
  std::vector<std::pair<std::shared_ptr<Queue>, std::function<void()>>> notifications_;
};

}  // namespace dispatch
