#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Dispatch/Semaphore.h"
#include "Platform/ObjC/Object.h"

// A counting semaphore for the managed program: blocking wait, wait with a time-out, signal.
class VXSemaphore : public objc::Object {
 public:
  // Crosses the runtime interface as its signed 32-bit integer.
  enum class WaitResult : std::int32_t {
    success = 0,
    timedOut = 1,
  };
  static std::optional<WaitResult> makeWaitResult(std::int32_t rawValue);

  static objc::Ref<VXSemaphore> make(std::int64_t value = 0);
  OBJC_OBJECT

  void init() { initWithValue(0); }
  // A negative count is a programming error, as the platform refuses one.
  void initWithValue(std::int64_t value);
  // Non-zero when a waiting thread was woken.
  std::int64_t signal();
  void wait();
  // Gives up once the seconds, counted from the call, have passed; 0 or less does not wait.
  WaitResult waitWithTimeout(double seconds);

 private:
  std::optional<dispatch::Semaphore> semaphore_;
};
