/*
 * Wraps a dispatch semaphore as a runtime object whose selectors lead straight to the C++ methods.
 * Construction takes two steps: a new object holds no semaphore yet, and an initializer puts one
 * in place, so signal and both waits may be called only after an initializer has run.
 */
#include "CorvixNativeUI/Core/Queues/VXSemaphore.h"

#include <algorithm>
#include <chrono>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSemaphore,
         .instanceMethods = {
              {"init", &VXSemaphore::init},
              {"initWithValue:", &VXSemaphore::initWithValue},
              {"signal", &VXSemaphore::signal},
              {"wait", &VXSemaphore::wait},
              {"waitWithTimeout:", &VXSemaphore::waitWithTimeout},
          });

std::optional<VXSemaphore::WaitResult> VXSemaphore::makeWaitResult(std::int32_t rawValue) {
  if (rawValue == 0 || rawValue == 1) return static_cast<WaitResult>(rawValue);
  return std::nullopt;
}

objc::Ref<VXSemaphore> VXSemaphore::make(std::int64_t value) {
  auto semaphore = std::make_shared<VXSemaphore>();
  semaphore->initWithValue(value);
  return semaphore;
}

void VXSemaphore::initWithValue(std::int64_t value) {
  if (value < 0) ns::fatal("VXSemaphore: the initial value must not be negative");
  semaphore_.emplace(value);
}

std::int64_t VXSemaphore::signal() { return semaphore_->signal(); }

void VXSemaphore::wait() { semaphore_->wait(); }

VXSemaphore::WaitResult VXSemaphore::waitWithTimeout(double seconds) {
  // The clamp turns a negative time-out into 0 and keeps the cast to clock ticks in range: with
  // nanosecond ticks, 100 years is about 3.2e18, below the signed 64-bit limit of about 9.2e18.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(std::clamp(seconds, 0.0, 100.0 * 365 * 24 * 3600)));
  return semaphore_->wait(deadline) == 0 ? WaitResult::success : WaitResult::timedOut;
}
