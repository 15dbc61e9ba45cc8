/*
 * Registers the vault access wrapper's initializer and getter for sends by selector, and builds a
 * wrapper in C++ through that same initializer, so both ways store the object alike.
 */
#include "OnePasswordKit/Wrappers/OPKTeamVaultAccess.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKTeamVaultAccess,
         .instanceMethods = {
             {"initWithVaultAccess:", &OPKTeamVaultAccess::initWithVaultAccess},
             {"vaultAccess", &OPKTeamVaultAccess::vaultAccess},
         });

objc::Ref<OPKTeamVaultAccess> OPKTeamVaultAccess::make(objc::Value vaultAccess) {
  auto wrapper = std::make_shared<OPKTeamVaultAccess>();
  wrapper->initWithVaultAccess(std::move(vaultAccess));
  return wrapper;
}
