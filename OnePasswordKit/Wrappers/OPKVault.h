/*
 * Answers for a vault by sending to the wrapped profile on each call. Nothing is cached, so two
 * calls can differ if the profile changes between them.
 */
#pragma once

#include <string>
#include <vector>

#include "OnePasswordKit/Wrappers/OPKCategory.h"
#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// A 1Password vault: its profile object ("OPProfile").
class OPKVault final : public OPKWrapper {
 public:
  static objc::Ref<OPKVault> make(objc::Value profile);
  OBJC_OBJECT

  void initWithProfile(objc::Value profile) { setWrapped(std::move(profile)); }
  const objc::Value& profile() const { return wrapped(); }

  // An answer of 0 is ambiguous: the profile may have said 0, given a non-number, or be missing.
  std::uint64_t oid() const { return unsignedOf(forward("oid")); }
  objc::Value uuid() const { return forward("uuid"); }
  // The one plain getter whose profile selector differs from its own name.
  objc::Value name() const { return forward("displayedProfileName"); }
  objc::Value menuIcon() const { return forward("menuIcon"); }
  objc::Ref<OPKCategory> categoryWithUUID(const objc::Value& uuid) const;
  std::vector<objc::Ref<OPKCategory>> allDisplayedCategories() const;
};
