#include "Platform/Security/Trust.h"

#include <openssl/err.h>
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

void freeStack(STACK_OF(X509) * stack) { sk_X509_free(stack); }
using StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeStack>>;

struct PolicyResult {
  bool passed = false;
  std::vector<objc::Ref<Certificate>> chain;
  std::string failure;
};

// The certificate of the chain that the trust already holds, so that callers see their own objects.
objc::Ref<Certificate> wrap(X509* x509, const std::vector<objc::Ref<Certificate>>& known) {
  for (const auto& certificate : known)
    if (X509_cmp(certificate->x509().get(), x509) == 0) return certificate;
  X509_up_ref(x509);
  return std::make_shared<Certificate>(std::shared_ptr<X509>(x509, X509_free));
}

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
    result.failure = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get()));
  }
  ERR_clear_error();
  return result;
}

}  // namespace

objc::Ref<Trust> Trust::make(std::vector<objc::Ref<Certificate>> certificates, std::vector<objc::Ref<Policy>> policies) {
  std::erase(certificates, nullptr);
  std::erase(policies, nullptr);
  if (certificates.empty()) return nullptr;
  return std::make_shared<Trust>(std::move(certificates), std::move(policies));
}

Trust::Evaluation Trust::evaluate() const {
  Evaluation evaluation;
  evaluation.chain = certificates_;
  if (certificates_.empty()) {
    evaluation.failure = "no certificate";
    return evaluation;
  }
  std::vector<const Policy*> checks;
  for (const auto& policy : policies_) checks.push_back(policy.get());
  if (checks.empty()) checks.push_back(nullptr);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    PolicyResult result = verify(certificates_, checks[i]);
    if (!result.passed) {
      evaluation.chain = certificates_;
      evaluation.failure = std::move(result.failure);
      return evaluation;
    }
    if (i == 0) evaluation.chain = std::move(result.chain);
  }
  evaluation.trusted = true;
  return evaluation;
}

}  // namespace ns
