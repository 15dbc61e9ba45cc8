/*
 * Asks the platform to authenticate the user and makes its asynchronous reply look like a
 * synchronous call. A raw policy number is first mapped to a platform policy, then checked for
 * availability, and only then evaluated while the caller waits. Each query and each attempt uses a
 * context of its own; what the shared instance keeps is the time of the last success, guarded by a
 * mutex.
 */
#include "CorvixNativeUI/Files/Security/VXLocalAuthentication.h"

#include <atomic>

#include "CorvixNativeUI/Files/Security/VXLocalAuthenticationErrors.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/LocalAuthentication/LAContext.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXLocalAuthentication,
         .instanceMethods = {
             {"isBiometricAuthenticationAvailable", &VXLocalAuthentication::isBiometricAuthenticationAvailable},
             {"secondsSinceLastSuccessfulAuthentication",
              &VXLocalAuthentication::secondsSinceLastSuccessfulAuthentication},
             {"canEvaluatePolicy:", &VXLocalAuthentication::canEvaluatePolicy},
             {"authenticateWithReason:policy:error:",
              [](VXLocalAuthentication& self, const std::optional<std::string>& reason,
                 std::int32_t policy) { return self.authenticate(reason.value_or(""), policy); }},
         },
         .classMethods = {{"shared", &VXLocalAuthentication::shared}});

namespace {

std::optional<ns::LAContext::Policy> platformPolicy(std::int32_t rawValue) {
  const auto policy = makeVXLocalAuthenticationPolicy(rawValue);
  if (!policy) return std::nullopt;
  return *policy == VXLocalAuthenticationPolicy::deviceOwnerAuthentication
             ? ns::LAContext::Policy::deviceOwnerAuthentication
             : ns::LAContext::Policy::deviceOwnerAuthenticationWithBiometrics;
}

}  // namespace

const objc::Ref<VXLocalAuthentication>& VXLocalAuthentication::shared() {
  static const objc::Ref<VXLocalAuthentication> instance = make();
  return instance;
}

bool VXLocalAuthentication::isBiometricAuthenticationAvailable() const { return canEvaluatePolicy(1); }

bool VXLocalAuthentication::canEvaluatePolicy(std::int32_t policy) const {
  const auto platform = platformPolicy(policy);
  // An unknown policy number answers false before a context is made.
  return platform && ns::LAContext::make()->canEvaluatePolicy(*platform).has_value();
}

ns::Result<void> VXLocalAuthentication::authenticate(const std::string& reason, std::int32_t policy) {
  const auto platform = platformPolicy(policy);
  if (!platform) return ns::failure(VXLocalAuthenticationErrors::authenticationIsNotAvailableUnknownError());
  const auto context = ns::LAContext::make();
  // An unavailable policy ends here, before evaluation starts; the fallback makes sure that the
  // failure carries an error.
  if (auto available = context->canEvaluatePolicy(*platform); !available)
    return ns::failure(available.error() ? available.error()
                                         : VXLocalAuthenticationErrors::authenticationIsNotAvailableUnknownError());

  struct Outcome {
    dispatch::Semaphore semaphore;
    std::atomic<bool> replied = false;
    ns::ErrorRef error;
  };
  // Shared with the callback, because the waiter can return as soon as it is signalled, while the
  // callback is still using the semaphore.
  const auto outcome = std::make_shared<Outcome>();
  context->evaluatePolicy(*platform, reason, [outcome](bool success, const ns::ErrorRef& error) {
    // A failure must leave an error here, since the waiter takes a null one for success; it is
    // written before the release store, so whoever sees the reply sees it too.
    if (!success) outcome->error = error ? error : VXLocalAuthenticationErrors::authenticationFailedUnknownError();
    outcome->replied.store(true, std::memory_order_release);
    outcome->semaphore.signal();
    if (ns::Thread::isMainThread()) return;
    // The main loop may be asleep in runUntil; the flag is set before this, so the woken loop
    // finds its condition true.
    ns::RunLoop::main().wakeUp();
  });
  // Blocking the main thread on the semaphore would stop its run loop, and with it any reply
  // delivered there, so the loop is kept running.
  if (ns::Thread::isMainThread()) {
    while (!outcome->replied.load(std::memory_order_acquire))
      ns::RunLoop::main().runUntil([&] { return outcome->replied.load(std::memory_order_acquire); },
                                   std::chrono::hours(1));
  }
  // The whole wait on other threads; on the main thread the reply is already in and the signal
  // follows at once.
  outcome->semaphore.wait();
  if (outcome->error) return ns::failure(outcome->error);
  // Locked only after the wait, so other threads can ask for the elapsed time during a prompt.
  std::lock_guard lock(mutex_);
  lastSuccess_ = std::chrono::steady_clock::now();
  return {};
}

double VXLocalAuthentication::secondsSinceLastSuccessfulAuthentication() const {
  std::lock_guard lock(mutex_);
  // Without a success so far the answer is the span since the distant past, which exceeds any
  // ordinary limit, say 300 seconds.
  if (!lastSuccess_)
    return ns::Date::now().timeIntervalSinceReferenceDate() - ns::Date::distantPast().timeIntervalSinceReferenceDate();
  // The steady clock keeps the result right when the wall clock is changed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - *lastSuccess_).count();
}
