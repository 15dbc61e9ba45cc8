// The fake of 1Password's database framework: the databases, team accounts and their vault access.
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordDatabase.h"
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

namespace {

// Loading the library runs this initializer, which registers the two classes defined here and then
// those that FakeOnePasswordDatabase registers itself.
const bool registered = [] {
  registerFakeClass({.name = "B5UserAccount",
                     .selectors = {"oid", "accountName", "accountType", "server", "lastName", "firstName", "fullName",
                                   "email", "userUUID", "isLocked", "masterUnlockKeyForPassword:",
                                   "unlockWithMasterUnlockKey:", "unlockWithPassword:",
                                   "unlockProfile:usingVaultAccess:"}});
  // Lists no selectors, so the definition gives its objects nothing to answer; they can still be
  // passed as arguments.
  registerFakeClass({.name = "B5VaultAccess", .selectors = {}});
  FakeOnePasswordDatabase::registerClasses();
  return true;
}();

}  // namespace
