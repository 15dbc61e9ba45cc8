#pragma once

#include <string>

#include "Platform/Security/Policy.h"

// An evaluation policy for the main program.
class HVSecurityPolicy final : public objc::Object {
 public:
  HVSecurityPolicy() = default;
  explicit HVSecurityPolicy(objc::Ref<ns::Policy> policy) : policy_(std::move(policy)) {}
  static objc::Ref<HVSecurityPolicy> make(objc::Ref<ns::Policy> policy);

  static objc::Ref<HVSecurityPolicy> basicX509Policy();
  // Chain and server purpose only: no host is checked.
  static objc::Ref<HVSecurityPolicy> sslPolicy();
  // Nothing for an empty host, which would check no host at all.
  static objc::Ref<HVSecurityPolicy> sslPolicyForHostname(const std::string& hostName);

  OBJC_OBJECT

  bool initWithSecPolicyRef(const objc::Ref<ns::Policy>& policy);
  const objc::Ref<ns::Policy>& secPolicyRef() const { return policy_; }

 private:
  objc::Ref<ns::Policy> policy_;
};
