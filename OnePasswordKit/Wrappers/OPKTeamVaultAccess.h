#pragma once

#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// A team member's access record of one vault ("B5VaultAccess").
class OPKTeamVaultAccess final : public OPKWrapper {
 public:
  static objc::Ref<OPKTeamVaultAccess> make(objc::Value vaultAccess);
  OBJC_OBJECT

  void initWithVaultAccess(objc::Value vaultAccess) { setWrapped(std::move(vaultAccess)); }
  const objc::Value& vaultAccess() const { return wrapped(); }
};
