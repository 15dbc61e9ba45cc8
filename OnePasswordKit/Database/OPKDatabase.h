#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OnePasswordKit/Database/OPKDatabaseOverview.h"
#include "OnePasswordKit/Wrappers/OPKCategory.h"
#include "OnePasswordKit/Wrappers/OPKItem.h"
#include "OnePasswordKit/Wrappers/OPKTeamUserAccount.h"
#include "OnePasswordKit/Wrappers/OPKTeamVaultAccess.h"
#include "OnePasswordKit/Wrappers/OPKVault.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// A 1Password database file, opened and read through 1Password's own database classes. Item
// look-ups, item lists, counts and vault-access look-ups run on the database's own queue; everything
// else on the caller's thread. The process has one active database, under one process-wide lock.
//
// Some instances hold no 1Password object: the shared one, and any made before the frameworks were
// loaded. They answer false, nothing, 0 or an empty list, and cannot be opened.
class OPKDatabase final : public objc::Object {
 public:
  static const objc::Ref<OPKDatabase>& sharedDatabase();
  // The 1Password classes, looked up by name on every call: nothing before the frameworks load.
  static const objc::Class* OPGlobalsClass();
  static const objc::Class* OP4DatabaseClass();
  static const objc::Class* B5DatabaseClass();
  static const objc::Class* OPItemClass();

  static objc::Ref<OPKDatabase> make(const objc::Ref<ns::URL>& url, bool isTeam);
  OBJC_OBJECT

  void initWithURL(const objc::Ref<ns::URL>& url, bool isTeam);
  objc::Ref<OPKDatabase> databaseWithURL(const objc::Ref<ns::URL>& url, bool isTeam) const;
  const objc::Value& database() const { return database_; }
  bool isTeam() const { return isTeam_; }

  bool supportsSharedGlobals() const;
  objc::Ref<ns::URL> defaultDatabaseURLFromGlobals() const;
  objc::Ref<ns::URL> defaultTeamDatabaseURLFromGlobals() const;
  objc::Ref<ns::URL> defaultDatabaseURL() const;
  objc::Ref<ns::URL> appStoreDatabaseURL() const;
  objc::Ref<ns::URL> defaultTeamDatabaseURL() const;
  objc::Ref<ns::URL> appStoreTeamDatabaseURL() const;

  std::vector<objc::Ref<OPKDatabaseOverview>> allDatabases() const;
  std::uint64_t allDatabaseTypes() const;
  std::vector<objc::Ref<OPKDatabaseOverview>> databasesWithVaults() const;
  std::uint64_t databaseTypesWithVaults() const;
  // Opens the file as a probe and closes it again; the active databases, the process's and its
  // 1Password class's, are what they were before.
  bool databaseHasVaultsAtURL(const objc::Ref<ns::URL>& url, bool isTeam) const;

  ns::Result<void> openDatabaseAndMakeActive();
  void closeDatabase();
  objc::Ref<OPKDatabase> activeDatabase() const;
  void setActiveDatabase(objc::Ref<OPKDatabase> database) const;

  objc::Ref<OPKTeamUserAccount> masterTeamUserAccount() const;
  std::vector<objc::Ref<OPKTeamUserAccount>> allTeamUserAccounts() const;
  // The password goes to 1Password and nowhere else.
  bool unlockTeamUserAccount(const objc::Ref<OPKTeamUserAccount>& account, const objc::Value& password) const;

  objc::Ref<OPKVault> vaultWithUUID(const objc::Value& uuid) const;
  std::vector<objc::Ref<OPKVault>> allVaults() const;
  std::optional<std::vector<objc::Ref<OPKVault>>> allVaultsForTeamUserAccount(
      const objc::Ref<OPKTeamUserAccount>& account, bool continueIfLocked = false) const;
  // Personal databases only; the password goes to 1Password and nowhere else. `error` may be null.
  bool unlockVault(const objc::Ref<OPKVault>& vault, const objc::Value& password, ns::ErrorRef* error) const;
  bool unlockVault(const objc::Ref<OPKVault>& vault, const objc::Ref<OPKTeamUserAccount>& account) const;
  objc::Ref<OPKTeamVaultAccess> vaultAccess(std::uint64_t vaultId, std::uint64_t accountId) const;

  objc::Ref<OPKItem> itemInVault(const objc::Ref<OPKVault>& vault, const objc::Value& uuid) const;
  std::vector<objc::Ref<OPKItem>> itemsInVault(const objc::Ref<OPKVault>& vault,
                                               const objc::Ref<OPKCategory>& category) const;
  std::uint64_t countOfAllItemsInVault(const objc::Ref<OPKVault>& vault, bool includeTrashed) const;

 private:
  // Run on the database queue by the operations above.
  objc::Ref<OPKItem> loadItem(const objc::Ref<OPKVault>& vault, const objc::Value& uuid) const;
  void addItems(const objc::Ref<OPKVault>& vault, const objc::Ref<OPKCategory>& category,
                std::vector<objc::Ref<OPKItem>>& items) const;
  std::uint64_t countItems(const objc::Ref<OPKVault>& vault, bool includeTrashed) const;
  // The 1Password class of the object (OP4Database or B5Database), or nothing.
  const objc::Class* classOfDatabase() const;

  objc::Value database_;
  bool isTeam_ = false;
};
