#pragma once

#include <cstdint>
#include <mutex>

#include "OnePasswordKit/Wrappers/OPKTeamVaultAccess.h"
#include "OnePasswordKit/Wrappers/OPKVault.h"
#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// A 1Password team account ("B5UserAccount"). Once unlocked, the wrapper alone keeps the account's
// master unlock key; no selector, description or message shows it.
class OPKTeamUserAccount final : public OPKWrapper {
 public:
  static objc::Ref<OPKTeamUserAccount> make(objc::Value userAccount);
  OBJC_OBJECT

  void initWithUserAccount(objc::Value userAccount) { setWrapped(std::move(userAccount)); }
  const objc::Value& userAccount() const { return wrapped(); }

  std::uint64_t oid() const { return unsignedOf(forward("oid")); }
  objc::Value accountName() const { return forward("accountName"); }
  objc::Value accountType() const { return forward("accountType"); }
  objc::Value server() const { return forward("server"); }
  objc::Value lastName() const { return forward("lastName"); }
  objc::Value firstName() const { return forward("firstName"); }
  objc::Value fullName() const { return forward("fullName"); }
  objc::Value email() const { return forward("email"); }
  objc::Value uuid() const { return forward("userUUID"); }
  // False also when there is no account or it does not say whether it is locked.
  bool isUnlocked() const;

  // Derives the master unlock key, unlocks with it and then with the password; the key is kept
  // only when both succeed, the password never.
  bool unlockWithPassword(const objc::Value& password);
  bool unlockVault(const objc::Ref<OPKVault>& vault, const objc::Ref<OPKTeamVaultAccess>& vaultAccess) const;

  bool holdsMasterUnlockKey() const;

 private:
  mutable std::mutex mutex_;
  objc::Value masterUnlockKey_;
};
