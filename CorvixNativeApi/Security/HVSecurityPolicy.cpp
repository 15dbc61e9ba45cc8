/*
 * Wraps the platform's evaluation policies, which HVSecurityTrust later unpacks to build a trust.
 * The named factories choose a platform policy and pass it to make, so a policy that could not be
 * created comes out as null, not as an empty wrapper. The runtime's initializer keeps the same
 * rule by answering nil.
 */
#include "CorvixNativeApi/Security/HVSecurityPolicy.h"

#include "Platform/ObjC/Registration.h"

namespace {

using Self = HVSecurityPolicy;

}  // namespace

VX_CLASS(HVSecurityPolicy,
         .instanceMethods = {
             objc::unavailableInit(),
             {"secPolicyRef", &Self::secPolicyRef},
             {"initWithSecPolicyRef:",
              [](Self& self, const objc::Ref<ns::Policy>& policy) -> objc::Id {
                return self.initWithSecPolicyRef(policy) ? self.self() : nullptr;
              }},
         },
         .classMethods = {
             {"basicX509Policy", &Self::basicX509Policy},
             {"sslPolicy", &Self::sslPolicy},
             {"sslPolicyForHostname:",
              [](const std::optional<std::string>& host) { return host ? Self::sslPolicyForHostname(*host) : nullptr; }},
         });

objc::Ref<HVSecurityPolicy> HVSecurityPolicy::make(objc::Ref<ns::Policy> policy) {
  if (!policy) return nullptr;
  return std::make_shared<HVSecurityPolicy>(std::move(policy));
}

objc::Ref<HVSecurityPolicy> HVSecurityPolicy::basicX509Policy() { return make(ns::Policy::basicX509()); }

objc::Ref<HVSecurityPolicy> HVSecurityPolicy::sslPolicy() { return make(ns::Policy::ssl()); }

objc::Ref<HVSecurityPolicy> HVSecurityPolicy::sslPolicyForHostname(const std::string& hostName) {
  // An embedded zero byte is refused because a C string ends there: "a.test\0.b.test" could
  // otherwise be compared as just "a.test".
  if (hostName.empty() || hostName.find('\0') != std::string::npos) return nullptr;
  return make(ns::Policy::ssl(hostName));
}

bool HVSecurityPolicy::initWithSecPolicyRef(const objc::Ref<ns::Policy>& policy) {
  policy_ = policy;
  return policy_ != nullptr;
}
