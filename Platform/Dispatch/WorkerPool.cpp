/*
 * Runs submitted tasks on shared detached workers and converts between quality of service numbers
 * and classes. Submitting queues a task, then wakes idle workers or starts new ones; a worker
 * takes overcommit work first and each queue in order of arrival. One mutex guards the queues and
 * counters, and tasks run outside it. A worker entering a dispatch wait reports itself blocked,
 * which makes room for constrained work.
 */
#include "Platform/Dispatch/WorkerPool.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "Platform/Dispatch/QoS.h"
#include "Platform/Base/Fatal.h"

namespace dispatch {
namespace {

thread_local QoS threadQoS = QoS::unspecified;
thread_local bool isPoolWorker = false;

class Pool {
 public:
  Pool() {
    // hardware_concurrency may return 0, hence the minimum of one. With 2 cores the limits are 2
    // running and 64 threads; with 8 cores they are 8 and 128.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    limits_ = {cores, std::max<std::size_t>(64, 16 * cores)};
  }

  const detail::PoolLimits& limits() const { return limits_; }

  void submit(std::function<void()> task, bool overcommit) {
    std::lock_guard lock(mutex_);
    (overcommit ? overcommit_ : constrained_).push_back(std::move(task));
    schedule();
  }

  void block(bool entering) {
    std::lock_guard lock(mutex_);
    if (entering)
      ++blocked_;
    else
      --blocked_;
    schedule();
  }

 private:
  // Ten threads with three idle and two blocked leave five running. A worker just started counts
  // as running until it first waits.
  std::size_t running() const { return threads_ - idle_ - blocked_; }
  std::size_t startableConstrained() const {
    // The comparison guards the unsigned subtraction: workers returning from a wait can push the
    // running count above the width.
    return running() < limits_.width ? std::min(constrained_.size(), limits_.width - running()) : 0;
  }
  bool hasStartableWork() const { return !overcommit_.empty() || startableConstrained() > 0; }

  // Wakes as many idle workers as there is work that may start now (not all of them: the others
  // would only wake to find nothing), and starts workers where none is idle.
  void schedule() {
    const std::size_t startable = overcommit_.size() + startableConstrained();
    if (startable == 0) return;
    for (std::size_t n = 0; n < std::min(idle_, startable); ++n) available_.notify_one();
    for (std::size_t n = idle_; n < startable && threads_ < limits_.threads; ++n) {
      // Counted here rather than in the new thread, so that later calls see it at once; work takes
      // it off again on leaving.
      ++threads_;
      std::thread([this] { work(); }).detach();
    }
  }

  void work() {
    isPoolWorker = true;
    std::unique_lock lock(mutex_);
    for (;;) {
      // The worker counts as idle before the condition is tested. Otherwise, with a width of one,
      // it would fill the only slot itself and never find constrained work startable.
      ++idle_;
      // The condition is tested before sleeping, so a worker back from a task picks up queued work
      // without a notification.
      const bool woken = available_.wait_for(lock, idleLimit, [this] { return hasStartableWork(); });
      --idle_;
      if (!woken) {
        --threads_;
        return;
      }
      auto& tasks = overcommit_.empty() ? constrained_ : overcommit_;
      auto task = std::move(tasks.front());
      tasks.pop_front();
      lock.unlock();
      task();
      // Frees what the task captured while the mutex is not held; a destructor that submits work
      // would otherwise deadlock.
      task = nullptr;
      lock.lock();
    }
  }

  static constexpr std::chrono::seconds idleLimit{5};
  detail::PoolLimits limits_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::deque<std::function<void()>> overcommit_;
  std::deque<std::function<void()>> constrained_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  std::size_t blocked_ = 0;
};

// Never destroyed: detached workers may still be leaving when the process exits.
Pool& pool() {
  static Pool* const shared = new Pool;
  return *shared;
}

}  // namespace

QoS qosFromQualityOfService(std::int64_t qualityOfService) {
  switch (qualityOfService) {
    case 9: return QoS::background;
    case 17: return QoS::utility;
    case 25: return QoS::userInitiated;
    case 33: return QoS::userInteractive;
    default: return QoS::defaultClass;
  }
}

// The cast requires the four enumerators to hold the numbers of the switch above. The default
// class has no number of its own here, so 21 goes in and -1 comes back.
std::int64_t qualityOfServiceFromQoS(QoS qos) {
  switch (qos) {
    case QoS::background:
    case QoS::utility:
    case QoS::userInitiated:
    case QoS::userInteractive: return static_cast<std::int64_t>(qos);
    case QoS::defaultClass:
    case QoS::unspecified: break;
  }
  return -1;
}

QoS currentQoS() { return threadQoS; }

namespace detail {

// Returns the previous class, so that a caller can put it back afterwards.
QoS exchangeCurrentQoS(QoS qos) { return std::exchange(threadQoS, qos); }

PoolLimits poolLimits() { return pool().limits(); }

void submitToPool(std::function<void()> task, bool overcommit) { pool().submit(std::move(task), overcommit); }

BlockedInWait::BlockedInWait() : worker_(isPoolWorker) {
  if (worker_) pool().block(true);
}

BlockedInWait::~BlockedInWait() {
  if (worker_) pool().block(false);
}

void runWorkItem(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    ns::fatal(fmt::format("An exception escaped a work item: {}", e.what()));
  } catch (...) {
    // Reached by thrown values not derived from std::exception, which have no message to report.
    ns::fatal("An exception escaped a work item");
  }
}

}  // namespace detail
}  // namespace dispatch
