/*
 * Makes a vault's profile reachable through the wrapper's own selectors. Plain answers are passed
 * on as the profile gives them, while categories are wrapped as OPKCategory before they leave.
 */
#include "OnePasswordKit/Wrappers/OPKVault.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKVault,
         .instanceMethods = {
             {"initWithProfile:", &OPKVault::initWithProfile},
             {"profile", &OPKVault::profile},
             {"oid", &OPKVault::oid},
             {"uuid", &OPKVault::uuid},
             {"name", &OPKVault::name},
             {"menuIcon", &OPKVault::menuIcon},
             {"categoryWithUUID:", &OPKVault::categoryWithUUID},
             {"allDisplayedCategories", &OPKVault::allDisplayedCategories},
         });

objc::Ref<OPKVault> OPKVault::make(objc::Value profile) {
  auto vault = std::make_shared<OPKVault>();
  vault->initWithProfile(std::move(profile));
  return vault;
}

objc::Ref<OPKCategory> OPKVault::categoryWithUUID(const objc::Value& uuid) const {
  objc::Value category = forward("categoryWithUUID:", uuid);
  // A nil, text or number answer ends here as a null Ref; otherwise the caller would hold a
  // category wrapper with no object behind it.
  if (!category.object()) return nullptr;
  return OPKCategory::make(std::move(category));
}

std::vector<objc::Ref<OPKCategory>> OPKVault::allDisplayedCategories() const {
  return wrapEach<OPKCategory>(forward("allDisplayedCategories"));
}
