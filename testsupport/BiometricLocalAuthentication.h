#pragma once

#include "Platform/ObjC/Object.h"

// Stands in for the local authentication of a machine with Touch ID, which Linux never has: it
// answers that biometric authentication is available.
class BiometricLocalAuthentication final : public objc::Object {
 public:
  static objc::Ref<BiometricLocalAuthentication> make() { return std::make_shared<BiometricLocalAuthentication>(); }
  OBJC_OBJECT
  bool isBiometricAuthenticationAvailable() const { return true; }
};
