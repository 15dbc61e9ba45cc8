#pragma once

#include <optional>
#include <string>

#include "Platform/Security/Certificate.h"

// An X.509 certificate as the managed program sees it; immutable once made.
class VXCertificate final : public objc::Object {
 public:
  VXCertificate() = default;
  explicit VXCertificate(objc::Ref<ns::Certificate> certificate) : certificate_(std::move(certificate)) {}
  // Nothing without a certificate.
  static objc::Ref<VXCertificate> make(objc::Ref<ns::Certificate> certificate);
  // The first certificate of a PEM text, else the data as one DER certificate; nothing otherwise.
  static objc::Ref<VXCertificate> makeWithPEMData(const ns::Data& data);
  OBJC_OBJECT

  const objc::Ref<ns::Certificate>& secCertificate() const { return certificate_; }
  std::optional<std::string> commonName() const;
  // The SHA-1 digest of the DER form as 40 lower-case hexadecimal digits.
  std::string sha1Fingerprint() const;

  // The runtime's initializers on an allocated instance: false leaves it unmade (nil).
  bool initWithSecCertificate(const objc::Ref<ns::Certificate>& certificate);
  bool initWithPEMData(const std::optional<ns::Data>& data);

 private:
  objc::Ref<ns::Certificate> certificate_;
};
