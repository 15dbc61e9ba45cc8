#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Files/Security/VXCertificate.h"
#include "CorvixNativeUI/Files/Security/VXSecurityPolicy.h"
#include "Platform/Security/Trust.h"

// A trust as the managed program sees it: evaluated anew on every question.
class VXSecurityTrust final : public objc::Object {
 public:
  VXSecurityTrust() = default;
  explicit VXSecurityTrust(objc::Ref<ns::Trust> trust) : trust_(std::move(trust)) {}
  // Nothing without a trust.
  static objc::Ref<VXSecurityTrust> make(objc::Ref<ns::Trust> trust);
  // A trust for the certificate under the policies, in order; nothing without a certificate.
  static objc::Ref<VXSecurityTrust> forCertificate(const objc::Ref<VXCertificate>& certificate,
                                                   const std::vector<objc::Ref<VXSecurityPolicy>>& policies);
  OBJC_OBJECT

  const objc::Ref<ns::Trust>& secTrust() const { return trust_; }
  // The chain: verified, leaf first, else the certificates the trust was made from.
  std::vector<objc::Ref<VXCertificate>> certificates() const;
  bool isTrusted() const;
  // Runs the shared trust panel; a title that is given and not empty becomes its alternate title.
  std::int64_t showTrustPanelModalWithMessage(const std::string& message,
                                              const std::optional<std::string>& alternateButtonTitle) const;

  bool initWithSecTrust(const objc::Ref<ns::Trust>& trust);

 private:
  objc::Ref<ns::Trust> trust_;
};
