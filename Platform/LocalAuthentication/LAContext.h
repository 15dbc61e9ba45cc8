#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Platform/ObjC/Error.h"

namespace ns {

// A local-authentication context (LAContext). The device owner proves presence with the account
// password, checked by PAM (service "corvix") and typed into a password panel on the main thread.
// There is no biometric hardware here: that policy is never available.
class LAContext final : public objc::Object {
 public:
  enum class Policy : std::int64_t { deviceOwnerAuthenticationWithBiometrics = 1, deviceOwnerAuthentication = 2 };
  static constexpr const char* errorDomain = "com.apple.LocalAuthentication";
  enum ErrorCode : std::int64_t { authenticationFailed = -1, userCancel = -2, passcodeNotSet = -5, biometryNotAvailable = -6 };
  static constexpr const char* pamService = "corvix";

  static objc::Ref<LAContext> make() { return std::make_shared<LAContext>(); }
  OBJC_OBJECT

  Result<void> canEvaluatePolicy(Policy policy) const;

  // Starts the evaluation and returns at once; the reply comes on a worker thread (at once, on the
  // calling thread, when the policy cannot be evaluated). The password goes to PAM only: it is
  // never logged or kept, and the copies made on the way are wiped.
  using Reply = std::function<void(bool success, const ErrorRef& error)>;
  void evaluatePolicy(Policy policy, std::string localizedReason, Reply reply) const;

  // Tests: the folder PAM reads its service files from; nothing is the system's own.
  static void setPAMConfigurationFolder(std::optional<std::filesystem::path> folder);

  static ErrorRef error(ErrorCode code);
};

}  // namespace ns
