/*
 * Sleeps the calling thread or hands the duration to a replacement kept in one process-wide,
 * mutex-guarded slot.
 */
#include "Platform/ScriptingBridge/ScriptingSleep.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace ns {

namespace {

std::mutex mutex;
ScriptingSleepFunction& replacement() {
  static ScriptingSleepFunction function;
  return function;
}

}  // namespace

void scriptingSleep(double seconds) {
  ScriptingSleepFunction function;
  {
    // The function is copied under the lock and called after it is released, so a replacement may
    // itself call setScriptingSleep without deadlock.
    const std::lock_guard lock(mutex);
    function = replacement();
  }
  if (function) return function(seconds);
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

ScriptingSleepFunction setScriptingSleep(ScriptingSleepFunction function) {
  const std::lock_guard lock(mutex);
  return std::exchange(replacement(), std::move(function));
}

}  // namespace ns
