#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeApi/Security/HVCertificate.h"
#include "CorvixNativeApi/Security/HVSecurityPolicy.h"
#include "Platform/Security/Trust.h"

// A trust for the main program: evaluated on each question, shown in the trust panel, and
// accepted by an exception only once the user has accepted it there.
class HVSecurityTrust final : public objc::Object {
 public:
  HVSecurityTrust() = default;
  explicit HVSecurityTrust(objc::Ref<ns::Trust> trust) : trust_(std::move(trust)) {}
  static objc::Ref<HVSecurityTrust> make(objc::Ref<ns::Trust> trust);

  // Nothing without a certificate.
  static objc::Ref<HVSecurityTrust> forCertificate(const objc::Ref<HVCertificate>& certificate,
                                                   const std::vector<objc::Ref<HVSecurityPolicy>>& policies);
  // The user's accepted trust proceeds for its leaf and host from now on; NO without that
  // acceptance or without a host to bind it to.
  static bool addExceptionsForSecTrustRef(const objc::Ref<ns::Trust>& trust);

  OBJC_OBJECT

  bool initWithSecTrustRef(const objc::Ref<ns::Trust>& trust);
  const objc::Ref<ns::Trust>& secTrustRef() const { return trust_; }

  // Proceed (an exception applies) or unspecified (every check passes).
  bool isTrusted() const;
  std::int64_t showTrustPanelModalWithMessage(const std::string& message, const std::optional<std::string>& title) const;

 private:
  objc::Ref<ns::Trust> trust_;
};
