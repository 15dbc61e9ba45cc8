/*
 * Reaches 1Password databases by sending messages to 1Password's own classes, looked up by name at
 * run time, and wraps the answers in OPK objects. An instance is made for a URL, opened, queried
 * and closed; database_ holds the foreign object and stays unset when its class or the URL is
 * missing. Queries turn a nil answer into null. One active database is shared by the whole process
 * under a mutex and mirrored in the foreign class, so opening and closing affect other instances
 * too. Item and access lookups run through performOnDatabaseQueue.
 */
#include "OnePasswordKit/Database/OPKDatabase.h"

#include <filesystem>
#include <mutex>

#include "OnePasswordKit/Database/OPKDatabaseQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

constexpr const char* supportFolder = "1Password 4";
constexpr const char* helperContainer = "2BUA8C4S2C.com.agilebits.onepassword-osx-helper";
constexpr const char* personalFile = "OnePassword.sqlite";
constexpr const char* teamFile = "B5.sqlite";

// The process's active database, whichever instance is asked.
std::mutex activeMutex;
// A strong reference, read and written under activeMutex: the active database stays alive until it
// is replaced or cleared.
objc::Ref<OPKDatabase> activeInstance;

// Callers check supportsSharedGlobals first, so the class is known to exist when it is wrapped
// here.
objc::Value classValue(const char* name) { return objc::Value(objc::getClass(name)); }

// Sends to 1Password's object or class; nothing when there is none or it does not answer.
template <class... A>
objc::Value ask(const objc::Value& receiver, objc::Selector selector, A&&... args) {
  return OPKWrapper::forwardTo(receiver, selector, std::forward<A>(args)...);
}

// An answer of another type becomes null through the dynamic cast, so callers need a single null
// check.
objc::Ref<ns::URL> urlIn(const objc::Value& answer) {
  const auto* object = answer.object();
  return object ? std::dynamic_pointer_cast<ns::URL>(*object) : nullptr;
}

bool fileExists(const objc::Ref<ns::URL>& url) {
  return url && url->isFileURL() && ns::FileManager::defaultManager()->fileExists(url->path());
}

// Builds the URL without looking at the disk, so the file it names may not exist. Null means that
// the user has no such folder.
objc::Ref<ns::URL> userFolderFile(ns::SearchPathDirectory directory, std::initializer_list<const char*> components) {
  const auto folders = ns::FileManager::defaultManager()->urls(directory, ns::UserDomainMask);
  if (folders.empty() || !folders.front()) return nullptr;
  std::filesystem::path path = folders.front()->path();
  for (const char* component : components) path /= component;
  return ns::URL::fileURLWithPath(path);
}

// The URL from the globals wins only when its file exists. The fallback is returned unchecked and
// may be null or name a missing file, so callers still have to test the result.
objc::Ref<ns::URL> preferring(objc::Ref<ns::URL> fromGlobals, objc::Ref<ns::URL> otherwise) {
  return fileExists(fromGlobals) ? fromGlobals : otherwise;
}

// Two null URLs do not count as the same, so allDatabases keeps entries without a URL apart.
bool sameURL(const objc::Ref<ns::URL>& a, const objc::Ref<ns::URL>& b) { return a && b && a->isEqual(objc::Value(b)); }

// Joins the types as bit flags: a type that occurs twice counts once, and an empty list gives 0.
std::uint64_t unionOf(const std::vector<objc::Ref<OPKDatabaseOverview>>& entries) {
  std::uint64_t types = 0;
  for (const auto& entry : entries) types |= entry->databaseType();
  return types;
}

// The code is 0, so the description is what tells one failure from another.
ns::ErrorRef failureOf(const char* description) {
  return ns::Error::make(ns::POSIXErrorDomain, 0, {{ns::LocalizedDescriptionKey, std::string(description)}});
}


}  // namespace

// Maps selector names to the C++ methods. Lambdas stand where the C++ name is overloaded or is
// called with fewer arguments, which a bare member pointer cannot express. The selectors with a
// leading underscore share the implementation of their plain forms or, for vault access, are the
// sole name.
VX_CLASS(OPKDatabase,
         .instanceMethods = {
             {"initWithURL:isTeam:", &OPKDatabase::initWithURL},
             {"databaseWithURL:isTeam:", &OPKDatabase::databaseWithURL},
             {"database", &OPKDatabase::database},
             {"isTeam", &OPKDatabase::isTeam},
             {"supportsSharedGlobals", &OPKDatabase::supportsSharedGlobals},
             {"defaultDatabaseURLFromGlobals", &OPKDatabase::defaultDatabaseURLFromGlobals},
             {"defaultTeamDatabaseURLFromGlobals", &OPKDatabase::defaultTeamDatabaseURLFromGlobals},
             {"defaultDatabaseURL", &OPKDatabase::defaultDatabaseURL},
             {"appStoreDatabaseURL", &OPKDatabase::appStoreDatabaseURL},
             {"defaultTeamDatabaseURL", &OPKDatabase::defaultTeamDatabaseURL},
             {"appStoreTeamDatabaseURL", &OPKDatabase::appStoreTeamDatabaseURL},
             {"allDatabases", &OPKDatabase::allDatabases},
             {"allDatabaseTypes", &OPKDatabase::allDatabaseTypes},
             {"databasesWithVaults", &OPKDatabase::databasesWithVaults},
             {"databaseTypesWithVaults", &OPKDatabase::databaseTypesWithVaults},
             {"databaseHasVaultsAtURL:isTeam:", &OPKDatabase::databaseHasVaultsAtURL},
             {"openDatabaseAndMakeActiveWithError:", &OPKDatabase::openDatabaseAndMakeActive},
             {"closeDatabase", &OPKDatabase::closeDatabase},
             {"activeDatabase", &OPKDatabase::activeDatabase},
             {"setActiveDatabase:", &OPKDatabase::setActiveDatabase},
             {"masterTeamUserAccount", &OPKDatabase::masterTeamUserAccount},
             {"allTeamUserAccounts", &OPKDatabase::allTeamUserAccounts},
             {"unlockTeamUserAccount:withPassword:", &OPKDatabase::unlockTeamUserAccount},
             {"vaultWithUUID:", &OPKDatabase::vaultWithUUID},
             {"allVaults", &OPKDatabase::allVaults},
             {"allVaultsForTeamUserAccount:",
              [](const OPKDatabase& self, const objc::Ref<OPKTeamUserAccount>& account) {
                return self.allVaultsForTeamUserAccount(account);
              }},
             {"allVaultsForTeamUserAccount:continueIfLocked:",
              [](const OPKDatabase& self, const objc::Ref<OPKTeamUserAccount>& account, bool continueIfLocked) {
                return self.allVaultsForTeamUserAccount(account, continueIfLocked);
              }},
             objc::MethodDef(objc::Selector("unlockVault:withPassword:error:"),
                             [](const objc::Value& self, std::span<const objc::Value> args, ns::ErrorRef* error) {
                               // This form takes the raw arguments so that the caller's error
                               // pointer reaches unlockVault: args[0] is the vault and args[1] the
                               // password, passed on unconverted. The cast relies on the receiver
                               // being an OPKDatabase.
                               return objc::Value(static_cast<const OPKDatabase&>(**self.object())
                                                      .unlockVault(objc::from<objc::Ref<OPKVault>>(args[0]), args[1], error));
                             }),
             {"unlockVault:withTeamUserAccount:",
              [](const OPKDatabase& self, const objc::Ref<OPKVault>& vault, const objc::Ref<OPKTeamUserAccount>& account) {
                return self.unlockVault(vault, account);
              }},
             {"_vaultAccessForVaultId:accountId:", &OPKDatabase::vaultAccess},
             {"itemInVault:uuid:", &OPKDatabase::itemInVault},
             {"_itemInVault:uuid:", &OPKDatabase::itemInVault},
             {"itemsInVault:category:", &OPKDatabase::itemsInVault},
             {"countOfAllItemsInVault:includeTrashed:", &OPKDatabase::countOfAllItemsInVault},
             {"_countOfAllItemsInVault:includeTrashed:", &OPKDatabase::countOfAllItemsInVault},
         },
         .classMethods = {
             {"sharedDatabase", &OPKDatabase::sharedDatabase},
             {"OPGlobalsClass", &OPKDatabase::OPGlobalsClass},
             {"OP4DatabaseClass", &OPKDatabase::OP4DatabaseClass},
             {"B5DatabaseClass", &OPKDatabase::B5DatabaseClass},
             {"OPItemClass", &OPKDatabase::OPItemClass},
         });

// Created on the first call and given no URL, so it serves for locating and listing databases or
// asking for the active one, not for reading a particular file.
const objc::Ref<OPKDatabase>& OPKDatabase::sharedDatabase() {
  static const objc::Ref<OPKDatabase> shared = std::make_shared<OPKDatabase>();
  return shared;
}

// These four lookups keep no result here, so a class that appears after an earlier failed lookup
// can still be found. Callers must handle null.
const objc::Class* OPKDatabase::OPGlobalsClass() { return objc::getClass("OPGlobals"); }
const objc::Class* OPKDatabase::OP4DatabaseClass() { return objc::getClass("OP4Database"); }
const objc::Class* OPKDatabase::B5DatabaseClass() { return objc::getClass("B5Database"); }
const objc::Class* OPKDatabase::OPItemClass() { return objc::getClass("OPItem"); }

// Returns an object even when no foreign database could be made; openDatabaseAndMakeActive then
// reports the failure.
objc::Ref<OPKDatabase> OPKDatabase::make(const objc::Ref<ns::URL>& url, bool isTeam) {
  auto database = std::make_shared<OPKDatabase>();
  database->initWithURL(url, isTeam);
  return database;
}

void OPKDatabase::initWithURL(const objc::Ref<ns::URL>& url, bool isTeam) {
  // Set before the early return, so isTeam answers correctly even for an instance without a
  // foreign database.
  isTeam_ = isTeam;
  const objc::Class* cls = isTeam ? B5DatabaseClass() : OP4DatabaseClass();
  if (!cls || !url) return;
  objc::Value made = objc::send(objc::Value(cls), "initWithURL:", url);
  // Stores the answer only when it is an object, so a refused URL leaves database_ as it was.
  if (made.object()) database_ = std::move(made);
}

objc::Ref<OPKDatabase> OPKDatabase::databaseWithURL(const objc::Ref<ns::URL>& url, bool isTeam) const {
  return make(url, isTeam);
}

// Checks the selector as well as the class, because a loaded class need not offer the shared
// object.
bool OPKDatabase::supportsSharedGlobals() const {
  const objc::Class* globals = OPGlobalsClass();
  return globals && objc::respondsToSelector(objc::Value(globals), "sharedGlobals");
}

objc::Ref<ns::URL> OPKDatabase::defaultDatabaseURLFromGlobals() const {
  if (!supportsSharedGlobals()) return nullptr;
  const objc::Value globals = ask(classValue("OPGlobals"), "sharedGlobals");
  // Prefers the more specific selector when the globals answer it and falls back to the general
  // one. If neither is answered, ask gives nil and urlIn turns that into null.
  if (objc::respondsToSelector(globals, "defaultOP4DatabaseURL")) return urlIn(ask(globals, "defaultOP4DatabaseURL"));
  return urlIn(ask(globals, "defaultDatabaseURL"));
}

objc::Ref<ns::URL> OPKDatabase::defaultTeamDatabaseURLFromGlobals() const {
  if (!supportsSharedGlobals()) return nullptr;
  // A nil from the inner ask passes through the outer one and ends as a null URL.
  return urlIn(ask(ask(classValue("OPGlobals"), "sharedGlobals"), "defaultB5DatabaseURL"));
}

objc::Ref<ns::URL> OPKDatabase::defaultDatabaseURL() const {
  return preferring(defaultDatabaseURLFromGlobals(),
                    userFolderFile(ns::SearchPathDirectory::applicationSupport, {supportFolder, "Data", personalFile}));
}

// Asks the globals for the same URL as defaultDatabaseURL. When that file exists both methods
// return it, and allDatabases lists it once; otherwise each falls back to its own folder.
objc::Ref<ns::URL> OPKDatabase::appStoreDatabaseURL() const {
  return preferring(defaultDatabaseURLFromGlobals(),
                    userFolderFile(ns::SearchPathDirectory::library,
                                   {"Containers", helperContainer, "Data", "Library", "Data", personalFile}));
}

objc::Ref<ns::URL> OPKDatabase::defaultTeamDatabaseURL() const {
  return preferring(defaultTeamDatabaseURLFromGlobals(),
                    userFolderFile(ns::SearchPathDirectory::applicationSupport, {supportFolder, "Data", teamFile}));
}

objc::Ref<ns::URL> OPKDatabase::appStoreTeamDatabaseURL() const {
  return preferring(defaultTeamDatabaseURLFromGlobals(),
                    userFolderFile(ns::SearchPathDirectory::library,
                                   {"Containers", helperContainer, "Data", "Library", "Data", teamFile}));
}

// Gives two to four entries, whether or not their files exist. When a store URL equals the default
// one, its entry is left out and the default entry gets the shorter name. If just the personal
// URLs match, the names are "Local", "Default (Team)" and "App Store (Team)".
std::vector<objc::Ref<OPKDatabaseOverview>> OPKDatabase::allDatabases() const {
  using Overview = OPKDatabaseOverview;
  auto personal = Overview::make(Overview::defaultPersonal, defaultDatabaseURL(), false, "Default (Local)");
  auto team = Overview::make(Overview::defaultTeam, defaultTeamDatabaseURL(), true, "Default (Team)");
  auto storePersonal = Overview::make(Overview::appStorePersonal, appStoreDatabaseURL(), false, "App Store (Local)");
  auto storeTeam = Overview::make(Overview::appStoreTeam, appStoreTeamDatabaseURL(), true, "App Store (Team)");
  // The vector shares the overview objects, so a display name changed below also changes in the
  // list.
  std::vector<objc::Ref<Overview>> entries{personal, team};
  if (sameURL(storePersonal->databaseURL(), personal->databaseURL()))
    personal->setDisplayName("Local");
  else
    entries.push_back(storePersonal);
  if (sameURL(storeTeam->databaseURL(), team->databaseURL()))
    team->setDisplayName("Team");
  else
    entries.push_back(storeTeam);
  return entries;
}

std::uint64_t OPKDatabase::allDatabaseTypes() const { return unionOf(allDatabases()); }

// Each candidate whose file exists is opened and closed in turn, so this costs far more than
// allDatabases and switches the active database while it runs.
std::vector<objc::Ref<OPKDatabaseOverview>> OPKDatabase::databasesWithVaults() const {
  std::vector<objc::Ref<OPKDatabaseOverview>> entries;
  // The move comes after the check has read the URL and the team flag from the entry.
  for (auto& entry : allDatabases())
    if (databaseHasVaultsAtURL(entry->databaseURL(), entry->isTeam())) entries.push_back(std::move(entry));
  return entries;
}

std::uint64_t OPKDatabase::databaseTypesWithVaults() const { return unionOf(databasesWithVaults()); }

// Answers by really opening the file, which makes the probe the active database for a while. The
// previous one is therefore saved first and restored at the end, whether or not the probe could be
// opened.
bool OPKDatabase::databaseHasVaultsAtURL(const objc::Ref<ns::URL>& url, bool isTeam) const {
  if (!fileExists(url)) return false;
  const auto previous = activeDatabase();
  const auto probe = databaseWithURL(url, isTeam);
  bool hasVaults = false;
  if (probe->openDatabaseAndMakeActive()) {
    if (isTeam) {
      for (const auto& account : probe->allTeamUserAccounts()) {
        // Passing true lists the vaults of locked accounts too, so no password is needed to learn
        // that they exist. One account with a vault is enough.
        const auto vaults = probe->allVaultsForTeamUserAccount(account, true);
        if (vaults && !vaults->empty()) {
          hasVaults = true;
          break;
        }
      }
    } else {
      hasVaults = !probe->allVaults().empty();
    }
    // Closing clears the active database in the process and in both foreign classes. It must come
    // before the restore below, which it would otherwise undo.
    probe->closeDatabase();
  }
  // The probe leaves the database the application reads active, in the process and in its class.
  setActiveDatabase(previous);
  // With no previous database there is nothing to send: closing the probe has already cleared the
  // classes.
  if (previous)
    if (const objc::Class* cls = previous->classOfDatabase())
      objc::send(objc::Value(cls), "setActiveDatabase:", previous->database_);
  return hasVaults;
}

// Nothing becomes active until the open has succeeded, so a failed open leaves the earlier active
// database in place.
ns::Result<void> OPKDatabase::openDatabaseAndMakeActive() {
  if (database_.isNil()) return ns::failure(failureOf("The 1Password frameworks are not loaded."));
  ns::ErrorRef error;
  // An object that lacks the selector is not sent the message, and error stays null; the failure
  // is then reported with the general description.
  const objc::Value opened = objc::respondsToSelector(database_, "openDatabaseWithError:")
                                 ? objc::sendWithError(database_, "openDatabaseWithError:", error)
                                 : objc::Value();
  if (!OPKWrapper::booleanOf(opened))
    return ns::failure(error ? error : failureOf("The 1Password database could not be opened."));
  // The foreign class hears of the change first, then the process-wide reference follows. That
  // reference keeps this instance alive until another database replaces it or one is closed.
  if (const objc::Class* cls = classOfDatabase()) objc::send(objc::Value(cls), "setActiveDatabase:", database_);
  setActiveDatabase(std::static_pointer_cast<OPKDatabase>(self()));
  return {};
}

// Clears both foreign classes and the process-wide reference, whichever instance is being closed.
// Closing a database that is not the active one therefore also leaves none active, and a caller
// that needs the old one must restore it, as databaseHasVaultsAtURL does.
void OPKDatabase::closeDatabase() {
  ask(database_, "close");
  for (const objc::Class* cls : {OP4DatabaseClass(), B5DatabaseClass()})
    if (cls) ask(objc::Value(cls), "setActiveDatabase:", objc::Value());
  setActiveDatabase(nullptr);
}

// Returns its own reference, taken under the lock, so the database stays valid for the caller even
// if another thread replaces it.
objc::Ref<OPKDatabase> OPKDatabase::activeDatabase() const {
  std::lock_guard lock(activeMutex);
  return activeInstance;
}

// Const because it changes process-wide state and not this instance. It does not inform the
// foreign class; callers that need both in step send that message themselves.
void OPKDatabase::setActiveDatabase(objc::Ref<OPKDatabase> database) const {
  std::lock_guard lock(activeMutex);
  activeInstance = std::move(database);
}

objc::Ref<OPKTeamUserAccount> OPKDatabase::masterTeamUserAccount() const {
  if (!isTeam_) return nullptr;
  objc::Value account = ask(database_, "masterUserAccount");
  return account.object() ? OPKTeamUserAccount::make(std::move(account)) : nullptr;
}

std::vector<objc::Ref<OPKTeamUserAccount>> OPKDatabase::allTeamUserAccounts() const {
  return wrapEach<OPKTeamUserAccount>(ask(database_, "allUserAccounts"));
}

// An account that is already unlocked gives true without looking at the password, so true does not
// prove that the password is right.
bool OPKDatabase::unlockTeamUserAccount(const objc::Ref<OPKTeamUserAccount>& account, const objc::Value& password) const {
  if (!isTeam_ || !account) return false;
  if (account->isUnlocked()) return true;
  return account->unlockWithPassword(password);
}

// 1Password calls a vault a profile; the found profile is wrapped as an OPKVault. A nil UUID is
// turned away before any message is sent.
objc::Ref<OPKVault> OPKDatabase::vaultWithUUID(const objc::Value& uuid) const {
  if (uuid.isNil()) return nullptr;
  objc::Value profile = ask(database_, "profileWithUUID:", uuid);
  return profile.object() ? OPKVault::make(std::move(profile)) : nullptr;
}

std::vector<objc::Ref<OPKVault>> OPKDatabase::allVaults() const { return wrapEach<OPKVault>(ask(database_, "allProfiles")); }

std::optional<std::vector<objc::Ref<OPKVault>>> OPKDatabase::allVaultsForTeamUserAccount(
    const objc::Ref<OPKTeamUserAccount>& account, bool continueIfLocked) const {
  // No value means that the question was refused: not a team database, no account, or a locked
  // account without continueIfLocked. An empty list means that it was answered and no vault was
  // kept.
  if (!isTeam_ || !account || (!continueIfLocked && !account->isUnlocked())) return std::nullopt;
  std::vector<objc::Ref<OPKVault>> kept;
  for (auto& vault : wrapEach<OPKVault>(ask(database_, "profilesWithAccountId:", account->oid())))
    if (continueIfLocked || unlockVault(vault, account)) kept.push_back(std::move(vault));
  return kept;
}

// Works for personal databases alone; team vaults go through the overload that takes an account.
// False with an untouched error means that the call was turned away early or that 1Password gave
// no reason.
bool OPKDatabase::unlockVault(const objc::Ref<OPKVault>& vault, const objc::Value& password, ns::ErrorRef* error) const {
  const objc::Class* personal = OP4DatabaseClass();
  if (!vault || !personal || !objc::isKindOfClass(database_, *personal)) return false;
  static const objc::Selector unlock("unlockProfile:withPassword:error:");
  if (!objc::respondsToSelector(database_, unlock)) return false;
  ns::ErrorRef failure;
  const bool unlocked = OPKWrapper::booleanOf(objc::sendWithError(database_, unlock, failure, vault->profile(), password));
  // Writes the caller's error only after a failure that came with one, so a success never
  // overwrites it.
  if (!unlocked && error && failure) *error = failure;
  return unlocked;
}

// Needs an account that is already unlocked. The access record that ties this vault to the account
// is looked up first and then handed to the account, which does the unlocking; without a record
// the answer is false.
bool OPKDatabase::unlockVault(const objc::Ref<OPKVault>& vault, const objc::Ref<OPKTeamUserAccount>& account) const {
  if (!vault || !account || !account->isUnlocked()) return false;
  const auto access = vaultAccess(vault->oid(), account->oid());
  return access && account->unlockVault(vault, access);
}

objc::Ref<OPKTeamVaultAccess> OPKDatabase::vaultAccess(std::uint64_t vaultId, std::uint64_t accountId) const {
  objc::Value access;
  // The block fills a local variable by reference, so this relies on performOnDatabaseQueue
  // finishing the block before it returns. The item methods below depend on the same thing.
  performOnDatabaseQueue(database_,
                         [&] { access = ask(database_, "txSelectVaultAccessForVaultId:accountId:", vaultId, accountId); });
  return access.object() ? OPKTeamVaultAccess::make(std::move(access)) : nullptr;
}

objc::Ref<OPKItem> OPKDatabase::itemInVault(const objc::Ref<OPKVault>& vault, const objc::Value& uuid) const {
  objc::Ref<OPKItem> item;
  performOnDatabaseQueue(database_, [&] { item = loadItem(vault, uuid); });
  return item;
}

std::vector<objc::Ref<OPKItem>> OPKDatabase::itemsInVault(const objc::Ref<OPKVault>& vault,
                                                           const objc::Ref<OPKCategory>& category) const {
  std::vector<objc::Ref<OPKItem>> items;
  performOnDatabaseQueue(database_, [&] { addItems(vault, category, items); });
  return items;
}

std::uint64_t OPKDatabase::countOfAllItemsInVault(const objc::Ref<OPKVault>& vault, bool includeTrashed) const {
  std::uint64_t count = 0;
  performOnDatabaseQueue(database_, [&] { count = countItems(vault, includeTrashed); });
  return count;
}

// Sends a selector that starts with "tx", which this class does from inside
// performOnDatabaseQueue; call itemInVault when not already there.
objc::Ref<OPKItem> OPKDatabase::loadItem(const objc::Ref<OPKVault>& vault, const objc::Value& uuid) const {
  if (!vault || uuid.isNil()) return nullptr;
  objc::Value item = ask(database_, "txProfile:selectItemWithUUID:loadCompletely:", vault->profile(), uuid, true);
  return item.object() ? OPKItem::make(std::move(item)) : nullptr;
}

// Appends to items and is meant to run inside the queue, as itemsInVault arranges. The category
// query supplies the UUIDs and their order, and the full items are then loaded one by one.
void OPKDatabase::addItems(const objc::Ref<OPKVault>& vault, const objc::Ref<OPKCategory>& category,
                           std::vector<objc::Ref<OPKItem>>& items) const {
  static const objc::Selector newer("txProfile:selectItemsInCategoryUUID:includingTrashed:includeDetails:");
  static const objc::Selector older("txProfile:selectItemsInCategoryUUID:includeDetails:");
  if (!vault || !category) return;
  const objc::Value categoryUUID = category->uuid();
  // The two selectors differ in one flag: the first also takes includingTrashed, passed as false.
  // Both are asked to leave out details, since each item is loaded completely later.
  objc::Value found = objc::respondsToSelector(database_, newer)
                          ? ask(database_, newer, vault->profile(), categoryUUID, false, false)
                          : ask(database_, older, vault->profile(), categoryUUID, false);
  const objc::Value sorted = ask(objc::Value(OPItemClass()), "sortAlphabetically:favoritesOnTop:", found, false);
  // Keeps the unsorted result when the class is missing or does not answer with an array, so a
  // failed sort does not lose the items.
  if (sorted.array()) found = sorted;
  for (const auto& brief : OPKWrapper::objectsOf(found))
    if (auto item = itemInVault(vault, ask(brief, "uuid"))) items.push_back(std::move(item));
}

// A null vault counts as 0, so a caller cannot tell it from an empty one.
std::uint64_t OPKDatabase::countItems(const objc::Ref<OPKVault>& vault, bool includeTrashed) const {
  if (!vault) return 0;
  return OPKWrapper::unsignedOf(ask(database_, "txProfile:selectTotalItemCountIncludeTrashed:", vault->profile(), includeTrashed));
}

// Tests the object itself, not isTeam_, and skips classes that are not loaded. With null,
// openDatabaseAndMakeActive sends no class message and sets just the process-wide reference.
const objc::Class* OPKDatabase::classOfDatabase() const {
  for (const objc::Class* cls : {OP4DatabaseClass(), B5DatabaseClass()})
    if (cls && objc::isKindOfClass(database_, *cls)) return cls;
  return nullptr;
}
