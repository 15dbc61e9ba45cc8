#pragma once

#include <mutex>
#include <optional>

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

  // The platform's result values of an evaluation.
  enum Result : std::int64_t { invalid = 0, proceed = 1, unspecified = 4, recoverableTrustFailure = 5, fatalTrustFailure = 6 };

  struct Evaluation {
    bool trusted = false;
    // unspecified when every policy passes, proceed when an exception the user made applies,
    // recoverable for what a user may accept (unknown issuer, self-signed, expired or not yet
    // valid, wrong host), fatal otherwise.
    std::int64_t result = invalid;
    // The verified chain, leaf first; else the certificates the trust was made from.
    std::vector<objc::Ref<Certificate>> chain;
    // Why it is not trusted.
    std::string failure;
  };
  // Trusted only when every policy passes, or an exception applies; no policy at all means the
  // basic chain check.
  Evaluation evaluate() const;

  // The user accepted this trust in the trust panel. Only then can an exception be added: one
  // bound to the leaf's SHA-256 fingerprint and the host of the trust's SSL policy, so that the
  // trust proceeds for that leaf and host alone. Nothing is stored on disk.
  void recordUserAcceptance();
  bool userAccepted() const;
  // NO without the user's acceptance or without an SSL policy naming a host.
  bool addExceptions();

  const std::vector<objc::Ref<Certificate>>& certificates() const { return certificates_; }
  const std::vector<objc::Ref<Policy>>& policies() const { return policies_; }

 private:
  struct Exception {
    std::string leafSHA256;
    std::string host;
  };
  std::optional<std::string> sslHost() const;

  std::vector<objc::Ref<Certificate>> certificates_;
  std::vector<objc::Ref<Policy>> policies_;
  mutable std::mutex lock_;
  bool userAccepted_ = false;
  std::optional<Exception> exception_;
};

}  // namespace ns
