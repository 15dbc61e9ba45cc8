/*
 * Evaluates a certificate against the system's trust anchors with OpenSSL, once per policy.
 * evaluate() runs verify() for the policies in order and stops at the first failure, which a
 * stored exception may still turn into a pass. Such an exception takes a fixed order of calls:
 * recordUserAcceptance(), then addExceptions(), then a new evaluate(). lock_ guards the acceptance
 * flag and the exception; the certificate and policy lists do not change after construction and
 * are read without it.
 */
#include "Platform/Security/Trust.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <memory>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Trust, "SecTrust");

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using ContextPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

// Frees the stack alone, not its elements: the certificates in it stay owned by their Certificate
// objects.
void freeStack(STACK_OF(X509) * stack) { sk_X509_free(stack); }
using StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeStack>>;

struct PolicyResult {
  bool passed = false;
  // Stays X509_V_OK when verify() gives up before the chain is checked. isRecoverable() answers
  // false for that value, so evaluate() reports such a failure as fatal.
  int error = X509_V_OK;
  std::vector<objc::Ref<Certificate>> chain;
  std::string failure;
};

// The certificate of the chain that the trust already holds, so that callers see their own objects.
objc::Ref<Certificate> wrap(X509* x509, const std::vector<objc::Ref<Certificate>>& known) {
  for (const auto& certificate : known)
    if (X509_cmp(certificate->x509().get(), x509) == 0) return certificate;
  // The chain belongs to the verification context and goes away with it, so the new object needs a
  // reference of its own.
  X509_up_ref(x509);
  return std::make_shared<Certificate>(std::shared_ptr<X509>(x509, X509_free));
}

// Needs at least one certificate, since the first is taken with front(). A null policy means the
// chain check alone, with no purpose or host name.
PolicyResult verify(const std::vector<objc::Ref<Certificate>>& certificates, const Policy* policy) {
  PolicyResult result;
  StorePtr store(X509_STORE_new());
  ContextPtr context(X509_STORE_CTX_new());
  StackPtr untrusted(sk_X509_new_null());
  if (!store || !context || !untrusted || X509_STORE_set_default_paths(store.get()) != 1) {
    ERR_clear_error();
    result.failure = "the trust store cannot be read";
    return result;
  }
  // Starts at 1 because the first certificate is the one being verified. The rest only help to
  // build the chain; being in this list does not make them anchors.
  for (std::size_t i = 1; i < certificates.size(); ++i) sk_X509_push(untrusted.get(), certificates[i]->x509().get());
  if (X509_STORE_CTX_init(context.get(), store.get(), certificates.front()->x509().get(), untrusted.get()) != 1) {
    ERR_clear_error();
    result.failure = "the evaluation cannot start";
    return result;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  if (policy && policy->kind() == Policy::Kind::ssl) {
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    if (const auto& host = policy->hostName()) {
      // An empty host or one with a NUL cannot name the server; OpenSSL would treat it as "no host".
      // An IP address is matched against the certificate's IP entries, a name against its names.
      const bool isAddress = X509_VERIFY_PARAM_set1_ip_asc(param, host->c_str()) == 1;
      if (host->empty() || host->find('\0') != std::string::npos ||
          (!isAddress && X509_VERIFY_PARAM_set1_host(param, host->data(), host->size()) != 1)) {
        result.failure = "the host name is not valid";
        return result;
      }
    }
  }
  const int verified = X509_verify_cert(context.get());
  if (verified == 1) {
    result.passed = true;
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context.get());
    for (int i = 0; i < sk_X509_num(chain); ++i) result.chain.push_back(wrap(sk_X509_value(chain, i), certificates));
  } else {
    result.error = X509_STORE_CTX_get_error(context.get());
    result.failure = X509_verify_cert_error_string(result.error);
  }
  ERR_clear_error();
  return result;
}

// What a user may accept on the platform: the rest cannot be made good by trusting.
bool isRecoverable(int error) {
  // An expired certificate is recoverable, for example, while a bad signature within the chain
  // falls to the default and is fatal.
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_HOSTNAME_MISMATCH: return true;
    default: return false;
  }
}

// Returns the 32 raw digest bytes, not hex text, or an empty string on failure. addExceptions()
// refuses an empty digest, so a failed one can never equal a stored fingerprint.
std::string sha256Of(const Certificate& certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (X509_digest(certificate.x509().get(), EVP_sha256(), digest, &length) != 1) return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

objc::Ref<Trust> Trust::make(std::vector<objc::Ref<Certificate>> certificates, std::vector<objc::Ref<Policy>> policies) {
  // Null entries go first, so a list holding nothing but nulls counts as empty below.
  std::erase(certificates, nullptr);
  std::erase(policies, nullptr);
  if (certificates.empty()) return nullptr;
  return std::make_shared<Trust>(std::move(certificates), std::move(policies));
}

Trust::Evaluation Trust::evaluate() const {
  Evaluation evaluation;
  evaluation.chain = certificates_;
  // The constructor is public and does not check the list as make() does. The result stays invalid
  // in this case.
  if (certificates_.empty()) {
    evaluation.failure = "no certificate";
    return evaluation;
  }
  std::vector<const Policy*> checks;
  for (const auto& policy : policies_) checks.push_back(policy.get());
  // A single null entry makes the loop run the basic chain check once when there are no policies.
  if (checks.empty()) checks.push_back(nullptr);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    PolicyResult result = verify(certificates_, checks[i]);
    if (!result.passed) {
      // An earlier policy may have passed and left its verified chain here, so the original
      // certificates are put back.
      evaluation.chain = certificates_;
      evaluation.failure = std::move(result.failure);
      evaluation.result = isRecoverable(result.error) ? recoverableTrustFailure : fatalTrustFailure;
      const std::scoped_lock guard(lock_);
      // An exception applies only to a recoverable failure, and only if both the leaf's digest and
      // the SSL host equal the recorded ones.
      if (evaluation.result == recoverableTrustFailure && exception_ &&
          exception_->leafSHA256 == sha256Of(*certificates_.front()) && sslHost() == exception_->host) {
        evaluation.trusted = true;
        evaluation.result = proceed;
      }
      return evaluation;
    }
    // The reported chain is the one built for the first policy; later policies only add their
    // checks.
    if (i == 0) evaluation.chain = std::move(result.chain);
  }
  evaluation.trusted = true;
  evaluation.result = unspecified;
  return evaluation;
}

void Trust::recordUserAcceptance() {
  const std::scoped_lock guard(lock_);
  userAccepted_ = true;
}

bool Trust::userAccepted() const {
  const std::scoped_lock guard(lock_);
  return userAccepted_;
}

// Gives the first non-empty host among the SSL policies. It must not take lock_, because
// evaluate() calls it while holding that mutex, which one thread cannot lock twice.
std::optional<std::string> Trust::sslHost() const {
  for (const auto& policy : policies_)
    if (policy->kind() == Policy::Kind::ssl && policy->hostName() && !policy->hostName()->empty()) return policy->hostName();
  return std::nullopt;
}

bool Trust::addExceptions() {
  const auto host = sslHost();
  const std::string leaf = certificates_.empty() ? std::string() : sha256Of(*certificates_.front());
  const std::scoped_lock guard(lock_);
  if (!userAccepted_ || !host || leaf.empty()) return false;
  // Replaces any earlier exception, so a trust holds one at most.
  exception_ = Exception{leaf, *host};
  return true;
}

}  // namespace ns
