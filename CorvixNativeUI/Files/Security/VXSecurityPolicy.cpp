/*
 * Wraps platform trust policies for C++ callers and registers them with the runtime. The factories
 * all pass through make, which refuses a null policy, so they give either a usable wrapper or
 * nothing. The runtime's initialiser instead fills an object that already exists and answers nil
 * when it was given no policy.
 */
#include "CorvixNativeUI/Files/Security/VXSecurityPolicy.h"

#include <optional>

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSecurityPolicy,
         .instanceMethods = {
             {"secPolicy", &VXSecurityPolicy::secPolicy},
             {"initWithSecPolicy:",
              [](VXSecurityPolicy& self, const objc::Ref<ns::Policy>& policy) -> objc::Id {
                return self.initWithSecPolicy(policy) ? self.self() : nullptr;
              }},
             objc::unavailableInit(),
         },
         .classMethods = {
             {"securityPolicyWithSecPolicy:", &VXSecurityPolicy::make},
             {"basicX509Policy", &VXSecurityPolicy::basicX509Policy},
             {"sslPolicy", &VXSecurityPolicy::sslPolicy},
             {"sslPolicyForHostname:",
              [](const std::optional<std::string>& hostName) -> objc::Ref<VXSecurityPolicy> {
                // A nil host name gives nil and not the general SSL policy, which would leave the
                // host unchecked. An empty string is passed on as a host name.
                return hostName ? VXSecurityPolicy::sslPolicyForHostname(*hostName) : nullptr;
              }},
         });

objc::Ref<VXSecurityPolicy> VXSecurityPolicy::make(objc::Ref<ns::Policy> policy) {
  if (!policy) return nullptr;
  return std::make_shared<VXSecurityPolicy>(std::move(policy));
}

objc::Ref<VXSecurityPolicy> VXSecurityPolicy::basicX509Policy() { return make(ns::Policy::basicX509()); }

objc::Ref<VXSecurityPolicy> VXSecurityPolicy::sslPolicy() { return make(ns::Policy::ssl()); }

objc::Ref<VXSecurityPolicy> VXSecurityPolicy::sslPolicyForHostname(std::string hostName) {
  return make(ns::Policy::ssl(std::move(hostName)));
}

bool VXSecurityPolicy::initWithSecPolicy(const objc::Ref<ns::Policy>& policy) {
  // The member is overwritten even by null, so after a false result the object holds no policy.
  policy_ = policy;
  return policy_ != nullptr;
}
