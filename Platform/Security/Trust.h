#pragma once

#include <string>
#include <vector>

#include "Platform/Security/Certificate.h"
#include "Platform/Security/Policy.h"

namespace ns {

// A certificate to be evaluated under an ordered list of policies (SecTrust). The first
// certificate is the one evaluated; the others may serve as intermediates. Every evaluation reads
// the system's trust anchors afresh (OpenSSL's default paths, so SSL_CERT_FILE and SSL_CERT_DIR
// count), so a change between two evaluations is seen.
class Trust final : public objc::Object {
 public:
  Trust(std::vector<objc::Ref<Certificate>> certificates, std::vector<objc::Ref<Policy>> policies)
      : certificates_(std::move(certificates)), policies_(std::move(policies)) {}
  OBJC_OBJECT

  // Nothing without a certificate.
  static objc::Ref<Trust> make(std::vector<objc::Ref<Certificate>> certificates,
                               std::vector<objc::Ref<Policy>> policies);

  struct Evaluation {
    bool trusted = false;
    // The verified chain, leaf first; else the certificates the trust was made from.
    std::vector<objc::Ref<Certificate>> chain;
    // Why it is not trusted.
    std::string failure;
  };
  // Trusted only when every policy passes; no policy at all means the basic chain check.
  Evaluation evaluate() const;

  const std::vector<objc::Ref<Certificate>>& certificates() const { return certificates_; }
  const std::vector<objc::Ref<Policy>>& policies() const { return policies_; }

 private:
  std::vector<objc::Ref<Certificate>> certificates_;
  std::vector<objc::Ref<Policy>> policies_;
};

}  // namespace ns
