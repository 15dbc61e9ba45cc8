#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Security/Certificate.h"

// A certificate for the main program: its names and fingerprint, read on each call.
class HVCertificate final : public objc::Object {
 public:
  HVCertificate() = default;
  explicit HVCertificate(objc::Ref<ns::Certificate> certificate) : certificate_(std::move(certificate)) {}
  // Nothing without a certificate.
  static objc::Ref<HVCertificate> make(objc::Ref<ns::Certificate> certificate);
  // The first certificate of a PEM text; nothing when the data holds none.
  static objc::Ref<HVCertificate> makeWithPEMData(const ns::Data& data);

  OBJC_OBJECT

  bool initWithSecCertificateRef(const objc::Ref<ns::Certificate>& certificate);

  const objc::Ref<ns::Certificate>& secCertificateRef() const { return certificate_; }
  std::optional<std::string> commonName() const;
  std::vector<std::string> domainComponents() const;
  // The SHA-1 digest of the DER form as 20 lower-case "xx" pairs joined by ":" (59 characters).
  std::optional<std::string> sha1Fingerprint() const;

 private:
  objc::Ref<ns::Certificate> certificate_;
};
