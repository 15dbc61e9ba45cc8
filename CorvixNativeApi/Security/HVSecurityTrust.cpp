/*
 * Joins a certificate and its policies into a platform trust, then answers whether that trust
 * holds and lets the user decide in a modal panel. The wrapper shares the platform object, so an
 * exception added to the reference from secTrustRef shows in the next isTrusted. The order for an
 * exception is: show the panel, get the user's acceptance, then call addExceptionsForSecTrustRef
 * on the same trust.
 */
#include "CorvixNativeApi/Security/HVSecurityTrust.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/SecurityInterface/CertificateTrustPanel.h"

namespace {

using Self = HVSecurityTrust;

}  // namespace

VX_CLASS(HVSecurityTrust,
         .instanceMethods = {
             objc::unavailableInit(),
             {"secTrustRef", &Self::secTrustRef},
             {"initWithSecTrustRef:",
              [](Self& self, const objc::Ref<ns::Trust>& trust) -> objc::Id {
                return self.initWithSecTrustRef(trust) ? self.self() : nullptr;
              }},
             {"isTrusted", &Self::isTrusted},
             {"showTrustPanelModalWithMessage:alternateButtonTitle:",
              [](const Self& self, const std::optional<std::string>& message, const std::optional<std::string>& title) {
                return self.showTrustPanelModalWithMessage(message.value_or(""), title);
              }},
         },
         .classMethods = {
             {"securityTrustWithSecTrustRef:", &Self::make},
             {"securityTrustForCertificate:withPolicy:",
              [](const objc::Ref<HVCertificate>& certificate, const objc::Ref<HVSecurityPolicy>& policy) {
                // The single policy becomes a list of one, so both selectors build their trust
                // along the same path.
                return Self::forCertificate(certificate, {policy});
              }},
             {"securityTrustForCertificate:withPolicies:",
              [](const objc::Ref<HVCertificate>& certificate,
                 const std::optional<std::vector<objc::Ref<HVSecurityPolicy>>>& policies) {
                return Self::forCertificate(certificate, policies.value_or(std::vector<objc::Ref<HVSecurityPolicy>>{}));
              }},
             {"addExceptionsForSecTrustRef:", &Self::addExceptionsForSecTrustRef},
         });

objc::Ref<HVSecurityTrust> HVSecurityTrust::make(objc::Ref<ns::Trust> trust) {
  if (!trust) return nullptr;
  return std::make_shared<HVSecurityTrust>(std::move(trust));
}

objc::Ref<HVSecurityTrust> HVSecurityTrust::forCertificate(const objc::Ref<HVCertificate>& certificate,
                                                           const std::vector<objc::Ref<HVSecurityPolicy>>& policies) {
  // The second test catches a wrapper that was default-constructed and never given a certificate.
  if (!certificate || !certificate->secCertificateRef()) return nullptr;
  std::vector<objc::Ref<ns::Policy>> references;
  for (const auto& policy : policies)
    if (policy && policy->secPolicyRef()) references.push_back(policy->secPolicyRef());
  // The certificate list holds this one certificate; its issuers are not passed along.
  return make(ns::Trust::make({certificate->secCertificateRef()}, std::move(references)));
}

bool HVSecurityTrust::addExceptionsForSecTrustRef(const objc::Ref<ns::Trust>& trust) {
  // A null trust answers false without a call. Whether the user has accepted is left to
  // addExceptions, whose refusal is returned unchanged.
  return trust && trust->addExceptions();
}

bool HVSecurityTrust::initWithSecTrustRef(const objc::Ref<ns::Trust>& trust) {
  trust_ = trust;
  return trust_ != nullptr;
}

bool HVSecurityTrust::isTrusted() const {
  // The evaluation is not cached, so the answer can change between calls. A recoverable failure,
  // such as a wrong host name, counts as not trusted even though the user may still accept it.
  const auto result = trust_->evaluate().result;
  return result == ns::Trust::proceed || result == ns::Trust::unspecified;
}

std::int64_t HVSecurityTrust::showTrustPanelModalWithMessage(const std::string& message,
                                                             const std::optional<std::string>& title) const {
  const auto& panel = ns::CertificateTrustPanel::shared();
  // The panel is a shared object, and a missing or empty title leaves its alternate button
  // untouched.
  if (title && !title->empty()) panel->setAlternateButtonTitle(*title);
  return panel->runModalForTrust(trust_, message);
}
