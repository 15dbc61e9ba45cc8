#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "CorvixNativeUI/Files/Security/VXLocalAuthenticationPolicy.h"
#include "Platform/ObjC/Error.h"

// Asks the system to confirm that the person at the computer is its owner, and remembers when that
// last succeeded. Every authentication asks again; a grace period is the caller's to decide.
class VXLocalAuthentication final : public objc::Object {
 public:
  VXLocalAuthentication() = default;
  static objc::Ref<VXLocalAuthentication> make() { return std::make_shared<VXLocalAuthentication>(); }
  static const objc::Ref<VXLocalAuthentication>& shared();
  OBJC_OBJECT

  bool isBiometricAuthenticationAvailable() const;
  // NO for a number that names no policy.
  bool canEvaluatePolicy(std::int32_t policy) const;
  // Blocks until the user answered; on the main thread the main loop runs meanwhile, so the prompt
  // can appear. A number that names no policy fails with the not-available error.
  ns::Result<void> authenticate(const std::string& reason, std::int32_t policy);
  // Measured on a monotonic clock, so setting the clock back cannot stretch it; before the first
  // success, the time since the platform's distant past.
  double secondsSinceLastSuccessfulAuthentication() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
};
