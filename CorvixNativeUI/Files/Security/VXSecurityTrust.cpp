/*
 * Wraps a platform trust and evaluates it afresh for each question, so certificates and isTrusted
 * can disagree if the system's anchors change between the two calls. forCertificate unwraps its
 * arguments, builds a platform trust and hands it to make, which refuses null. The registered
 * functions turn nil arguments into what the C++ methods accept. An object made with the default
 * constructor must get its trust through initWithSecTrust before it is asked anything.
 */
#include "CorvixNativeUI/Files/Security/VXSecurityTrust.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/SecurityInterface/CertificateTrustPanel.h"

namespace {

using Policies = std::optional<std::vector<objc::Ref<VXSecurityPolicy>>>;

}  // namespace

VX_CLASS(VXSecurityTrust,
         .instanceMethods = {
             {"secTrust", &VXSecurityTrust::secTrust},
             {"initWithSecTrust:",
              [](VXSecurityTrust& self, const objc::Ref<ns::Trust>& trust) -> objc::Id {
                return self.initWithSecTrust(trust) ? self.self() : nullptr;
              }},
             objc::unavailableInit(),
             {"certificates", &VXSecurityTrust::certificates},
             {"isTrusted", &VXSecurityTrust::isTrusted},
             {"showTrustPanelModalWithMessage:alternateButtonTitle:",
              [](const VXSecurityTrust& self, const std::optional<std::string>& message,
                 const std::optional<std::string>& title) {
                return self.showTrustPanelModalWithMessage(message.value_or(""), title);
              }},
         },
         .classMethods = {
             {"securityTrustWithSecTrust:", &VXSecurityTrust::make},
             {"securityTrustForCertificate:policy:",
              [](const objc::Ref<VXCertificate>& certificate, const objc::Ref<VXSecurityPolicy>& policy) {
                std::vector<objc::Ref<VXSecurityPolicy>> policies;
                // A nil policy leaves the list empty instead of failing; a trust without policies
                // still has its chain checked.
                if (policy) policies.push_back(policy);
                return VXSecurityTrust::forCertificate(certificate, policies);
              }},
             {"securityTrustForCertificate:policies:",
              [](const objc::Ref<VXCertificate>& certificate, const Policies& policies) {
                return VXSecurityTrust::forCertificate(certificate, policies.value_or(Policies::value_type{}));
              }},
         });

objc::Ref<VXSecurityTrust> VXSecurityTrust::make(objc::Ref<ns::Trust> trust) {
  if (!trust) return nullptr;
  return std::make_shared<VXSecurityTrust>(std::move(trust));
}

objc::Ref<VXSecurityTrust> VXSecurityTrust::forCertificate(const objc::Ref<VXCertificate>& certificate,
                                                           const std::vector<objc::Ref<VXSecurityPolicy>>& policies) {
  if (!certificate) return nullptr;
  std::vector<objc::Ref<ns::Policy>> secPolicies;
  // Null entries are skipped because they would be dereferenced here, and the others keep their
  // order: a first policy, null and a second policy become a list of two.
  for (const auto& policy : policies)
    if (policy) secPolicies.push_back(policy->secPolicy());
  // The trust starts from this one certificate alone; its issuers come in only when the trust is
  // evaluated.
  return make(ns::Trust::make({certificate->secCertificate()}, std::move(secPolicies)));
}

std::vector<objc::Ref<VXCertificate>> VXSecurityTrust::certificates() const {
  std::vector<objc::Ref<VXCertificate>> chain;
  // The trust is evaluated once, before the first pass, so the whole list comes from one
  // evaluation. A certificate that cannot be wrapped is left out, which would make the list
  // shorter than the chain.
  for (const auto& certificate : trust_->evaluate().chain)
    if (auto wrapped = VXCertificate::make(certificate)) chain.push_back(std::move(wrapped));
  return chain;
}

bool VXSecurityTrust::isTrusted() const { return trust_->evaluate().trusted; }

std::int64_t VXSecurityTrust::showTrustPanelModalWithMessage(const std::string& message,
                                                             const std::optional<std::string>& alternateButtonTitle) const {
  const auto& panel = ns::CertificateTrustPanel::shared();
  // The panel is shared, so a title set here stays for later calls. After one call with "Continue
  // Anyway", a call with nil or an empty title still shows that button.
  if (alternateButtonTitle && !alternateButtonTitle->empty()) panel->setAlternateButtonTitle(*alternateButtonTitle);
  return panel->runModalForTrust(trust_, message);
}

bool VXSecurityTrust::initWithSecTrust(const objc::Ref<ns::Trust>& trust) {
  trust_ = trust;
  return trust_ != nullptr;
}
