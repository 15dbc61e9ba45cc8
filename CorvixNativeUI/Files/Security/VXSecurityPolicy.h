#pragma once

#include <string>

#include "Platform/Security/Policy.h"

// A trust-evaluation policy as the managed program sees it; immutable once made.
class VXSecurityPolicy final : public objc::Object {
 public:
  VXSecurityPolicy() = default;
  explicit VXSecurityPolicy(objc::Ref<ns::Policy> policy) : policy_(std::move(policy)) {}
  // Nothing without a policy.
  static objc::Ref<VXSecurityPolicy> make(objc::Ref<ns::Policy> policy);
  OBJC_OBJECT

  // A new policy on every call: the chain and its dates; SSL server use; SSL server use for a host.
  static objc::Ref<VXSecurityPolicy> basicX509Policy();
  static objc::Ref<VXSecurityPolicy> sslPolicy();
  static objc::Ref<VXSecurityPolicy> sslPolicyForHostname(std::string hostName);

  const objc::Ref<ns::Policy>& secPolicy() const { return policy_; }

  bool initWithSecPolicy(const objc::Ref<ns::Policy>& policy);

 private:
  objc::Ref<ns::Policy> policy_;
};
