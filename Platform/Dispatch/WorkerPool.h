#pragma once

#include <cstddef>
#include <functional>

namespace dispatch::detail {

// Runs tasks on worker threads shared by every queue, as the platform does: at most `threads`
// workers in all (a multiple of the core count). Work of concurrent queues is constrained: it
// starts only while fewer than `width` (the core count) workers are running, not counting those
// blocked in a dispatch wait. Overcommit work (serial queues, operations) gets a worker whenever
// one is free or may be started. Idle workers leave after a while.
struct PoolLimits {
  std::size_t width;
  std::size_t threads;
};
PoolLimits poolLimits();
void submitToPool(std::function<void()> task, bool overcommit = true);

// Marks a worker as blocked in a wait while it lives, so that the pool can start queued work
// beside it; on other threads it does nothing.
class BlockedInWait {
 public:
  BlockedInWait();
  ~BlockedInWait();
  BlockedInWait(const BlockedInWait&) = delete;
  BlockedInWait& operator=(const BlockedInWait&) = delete;

 private:
  bool worker_;
};

// Runs a work item; an exception escaping it is a programming error, as on the platform.
void runWorkItem(const std::function<void()>& work);

}  // namespace dispatch::detail
