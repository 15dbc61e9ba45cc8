#include "Platform/Dispatch/WorkerPool.h"

#include <fmt/format.h>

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

class Pool {
 public:
  void submit(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ >= tasks_.size()) {
      available_.notify_one();
    } else {
      std::thread([this] { work(); }).detach();
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool woken = available_.wait_for(lock, idleLimit, [this] { return !tasks_.empty(); });
      --idle_;
      if (!woken) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      task = nullptr;
      lock.lock();
    }
  }

  static constexpr std::chrono::seconds idleLimit{5};
  std::mutex mutex_;
  std::condition_variable available_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idle_ = 0;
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

QoS exchangeCurrentQoS(QoS qos) { return std::exchange(threadQoS, qos); }

void submitToPool(std::function<void()> task) { pool().submit(std::move(task)); }

void runWorkItem(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    ns::fatal(fmt::format("An exception escaped a work item: {}", e.what()));
  } catch (...) {
    ns::fatal("An exception escaped a work item");
  }
}

}  // namespace detail
}  // namespace dispatch
