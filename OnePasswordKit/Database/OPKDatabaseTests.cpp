/*
 * Exercises the database wrapper against fake 1Password classes whose contents come from small
 * JSON files in a temporary home. A test writes a fixture, opens it through the wrapper, and then
 * checks both the results and the calls the fake recorded. Some calls go through the runtime by
 * selector and others straight to C++, so the registered selectors are covered along with the
 * methods. The active database is shared by the whole process, so each test ends by clearing it.
 */
#include "OnePasswordKit/Database/OPKDatabase.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "OnePasswordKit/Database/testdata/DatabaseTesting.h"

namespace {

// A personal database with two vaults, the first of which holds items of the category "001".
constexpr const char* personalFixture = R"({
  "queue": "dbOperationQueue", "unlockPassword": "open sesame",
  "profiles": [
    {"uuid": "P1", "oid": 1, "name": "Personal", "items": [
      {"uuid": "I-b", "title": "b", "category": "001"},
      {"uuid": "I-z", "title": "z", "category": "001", "favorite": true},
      {"uuid": "I-a", "title": "a", "category": "001"},
      {"uuid": "I-gone", "title": "c", "category": "001", "loadable": false},
      {"uuid": "I-trash", "title": "t", "category": "001", "trashed": true},
      {"uuid": "I-note", "title": "n", "category": "003"}]},
    {"uuid": "P2", "oid": 2, "name": "Shared"}]})";

// A team database: the master account (7) is locked and may open vault 11 but not 12.
constexpr const char* teamFixture = R"({
  "queue": "queue", "unlockPassword": "team pass",
  "profiles": [{"uuid": "T1", "oid": 11, "name": "Team A", "accountId": 7},
               {"uuid": "T2", "oid": 12, "name": "Team B", "accountId": 7}],
  "accounts": [{"oid": 7, "master": true, "locked": true, "vaultIds": [11]}]})";

// Opens but holds no vault, so it must be left out of the list of databases with vaults.
constexpr const char* emptyFixture = R"({"profiles": []})";
// Names a vault yet refuses to open, so leaving it out can be due to nothing but the failed
// opening.
constexpr const char* refusingFixture = R"({"opens": false, "profiles": [{"uuid": "X", "oid": 5}]})";

class OPKDatabaseTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadFakeFrameworks(false); }
  // Without this, a database opened by one test would still be active in the next, and the checks
  // that nothing is active would fail.
  void TearDown() override { OPKDatabase::sharedDatabase()->setActiveDatabase(nullptr); }

  // The opened database becomes the active one, so with two calls in a test the second takes the
  // place of the first. The check is an EXPECT because a fatal assertion cannot be used in a
  // function that returns a value.
  objc::Ref<OPKDatabase> opened(const std::string& name, const char* fixture, bool isTeam) {
    auto database = OPKDatabase::make(TemporaryHome::write(home.path(name), fixture), isTeam);
    EXPECT_TRUE(database->openDatabaseAndMakeActive());
    return database;
  }
  // Gives the fake behind the wrapper, for reading its recorded calls. The wrapper must hold an
  // object, since the pointer is followed without a check.
  static objc::Ref<FakeOnePasswordObject> fakeOf(const objc::Ref<OPKDatabase>& database) {
    return std::dynamic_pointer_cast<FakeOnePasswordObject>(*database->database().object());
  }

  TemporaryHome home;
};

std::vector<std::string> namesOf(const std::vector<objc::Ref<OPKDatabaseOverview>>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry->displayName());
  return names;
}

TEST_F(OPKDatabaseTests, WithoutGlobalsTheFourLocationsLieInTheUsersFolders) {
  // Starts from the class looked up by name and sends selectors throughout, which covers the
  // registered methods and the conversion of the list.
  const auto shared = objc::send(runtimeClass("OPKDatabase"), "sharedDatabase");
  EXPECT_FALSE(objc::send<bool>(shared, "supportsSharedGlobals"));
  EXPECT_TRUE(objc::send(shared, "defaultDatabaseURLFromGlobals").isNil());
  const auto entries = objc::send<std::vector<objc::Ref<OPKDatabaseOverview>>>(shared, "allDatabases");
  ASSERT_EQ(entries.size(), 4u);
  struct Expected {
    std::uint64_t type;
    std::filesystem::path file;
    bool isTeam;
    const char* name;
  };
  // The test writes none of these files: the locations are listed whether or not a database is
  // there. The order matters, as entries are compared by index, and the bits add up to 1 + 2 + 4 +
  // 8 = 15.
  const Expected expected[] = {{1, home.defaultPersonal(), false, "Default (Local)"},
                               {2, home.defaultTeam(), true, "Default (Team)"},
                               {4, home.appStore("OnePassword.sqlite"), false, "App Store (Local)"},
                               {8, home.appStore("B5.sqlite"), true, "App Store (Team)"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto entry = objc::Value(entries[i]);
    EXPECT_EQ(objc::send<std::uint64_t>(entry, "databaseType"), expected[i].type);
    EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(entry, "databaseURL")->path(), expected[i].file.string());
    EXPECT_EQ(objc::send<bool>(entry, "isTeam"), expected[i].isTeam);
    EXPECT_EQ(objc::send<std::string>(entry, "displayName"), expected[i].name);
  }
  EXPECT_EQ(objc::send<std::uint64_t>(shared, "allDatabaseTypes"), 15u);
}

TEST_F(OPKDatabaseTests, OnlyDatabasesHoldingVaultsAreListedWithVaults) {
  // Two files with vaults and one without are written, and the App Store team file is not. That
  // leaves types 1 and 2, so the mask is 3.
  TemporaryHome::write(home.defaultPersonal(), personalFixture);
  TemporaryHome::write(home.defaultTeam(), teamFixture);
  TemporaryHome::write(home.appStore("OnePassword.sqlite"), emptyFixture);
  const auto shared = OPKDatabase::sharedDatabase();
  EXPECT_EQ(namesOf(shared->databasesWithVaults()), (std::vector<std::string>{"Default (Local)", "Default (Team)"}));
  EXPECT_EQ(shared->databaseTypesWithVaults(), 3u);
  EXPECT_FALSE(shared->databaseHasVaultsAtURL(ns::URL::fileURLWithPath(home.path("missing.sqlite")), false));
  EXPECT_FALSE(shared->databaseHasVaultsAtURL(nullptr, false));
  // Nothing was active before, so nothing is after.
  EXPECT_FALSE(shared->activeDatabase());
  EXPECT_TRUE(lastActiveOf("OP4Database").isNil());
  EXPECT_TRUE(lastActiveOf("B5Database").isNil());
}

TEST_F(OPKDatabaseTests, ProbingLeavesTheActiveDatabaseActiveInTheProcessAndItsClass) {
  // This is A, the database that must still be active after B and C have been probed.
  const auto active = opened("A.sqlite", personalFixture, false);
  TemporaryHome::write(home.defaultPersonal(), personalFixture);  // B: opens
  TemporaryHome::write(home.defaultTeam(), refusingFixture);      // C: does not open
  // B opens and has vaults, so it is listed. C fails to open and must neither be listed nor
  // disturb A.
  EXPECT_EQ(namesOf(active->databasesWithVaults()), (std::vector<std::string>{"Default (Local)"}));
  EXPECT_EQ(OPKDatabase::sharedDatabase()->activeDatabase(), active);
  // The active database is held in two places, by the process and by the 1Password class, and
  // probing has to restore both.
  EXPECT_TRUE(identical(lastActiveOf("OP4Database"), active->database()));
  // Probes one file directly, through the runtime, since the list above might restore the active
  // database just once at its end.
  EXPECT_TRUE(objc::send<bool>(objc::Value(active), "databaseHasVaultsAtURL:isTeam:",
                               ns::URL::fileURLWithPath(home.defaultPersonal()), false));
  EXPECT_EQ(active->activeDatabase(), active);
}

TEST_F(OPKDatabaseTests, OpeningMakesActiveAndClosingClearsEveryActiveDatabase) {
  const auto database = objc::send(runtimeClass("OPKDatabase"), "initWithURL:isTeam:",
                                   TemporaryHome::write(home.path("A.sqlite"), personalFixture), false);
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(database, "openDatabaseAndMakeActiveWithError:", error));
  EXPECT_TRUE(identical(objc::send(database, "activeDatabase"), database));
  EXPECT_TRUE(identical(lastActiveOf("OP4Database"), objc::send(database, "database")));

  // A database that does not open fails with 1Password's error and changes no active database.
  const auto refusing = OPKDatabase::make(TemporaryHome::write(home.path("R.sqlite"), refusingFixture), false);
  // The failure is carried in the result, so it is tested as false before its error is read.
  const auto refused = refusing->openDatabaseAndMakeActive();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error()->localizedDescription(), "refused");
  EXPECT_TRUE(identical(objc::Value(refusing->activeDatabase()), database));
  EXPECT_TRUE(identical(lastActiveOf("OP4Database"), objc::send(database, "database")));

  // Closing a personal database clears the active database of the team class too, not just that of
  // its own class.
  objc::send(database, "closeDatabase");
  EXPECT_TRUE(objc::send(database, "activeDatabase").isNil());
  EXPECT_TRUE(lastActiveOf("OP4Database").isNil());
  EXPECT_TRUE(lastActiveOf("B5Database").isNil());
  const auto calls = std::dynamic_pointer_cast<FakeOnePasswordObject>(*objc::send(database, "database").object())
                         ->selectorsCalled();
  // The calls are read after closing, so this also shows that nothing is sent to the 1Password
  // object once it is closed.
  EXPECT_EQ(calls.back(), "close");
}

TEST_F(OPKDatabaseTests, TeamAccountsUnlockOnlyInTeamDatabases) {
  const auto personal = opened("P.sqlite", personalFixture, false);
  // Opened last, so the team database is the active one. The tests below call each wrapper
  // directly and do not depend on that.
  const auto team = opened("T.sqlite", teamFixture, true);
  EXPECT_TRUE(objc::send(objc::Value(personal), "masterTeamUserAccount").isNil());
  const auto master = team->masterTeamUserAccount();
  ASSERT_TRUE(master);
  EXPECT_EQ(master->oid(), 7u);
  EXPECT_EQ(team->allTeamUserAccounts().size(), 1u);
  // The password is the right one for this account, so the refusal comes from the database being
  // personal.
  EXPECT_FALSE(personal->unlockTeamUserAccount(master, "team pass"));

  // Locked: no vaults, unless asked to go on, which lists them without unlocking anything.
  const auto account = std::dynamic_pointer_cast<FakeOnePasswordObject>(*master->userAccount().object());
  EXPECT_TRUE(objc::send(objc::Value(team), "allVaultsForTeamUserAccount:", master).isNil());
  // Clears the record so that the loop below sees just the calls made by the listing.
  account->forgetCalls();
  const auto listed = team->allVaultsForTeamUserAccount(master, true);
  ASSERT_TRUE(listed);
  // Both vaults come back, even vault 12, to which the account has no access: with a locked
  // account the access is not used to choose them.
  EXPECT_EQ(listed->size(), 2u);
  for (const auto& selector : account->selectorsCalled()) EXPECT_NE(selector, "unlockProfile:usingVaultAccess:");
  EXPECT_FALSE(team->unlockVault(listed->at(0), master));

  EXPECT_FALSE(team->unlockTeamUserAccount(master, "wrong"));
  EXPECT_TRUE(objc::send<bool>(objc::Value(team), "unlockTeamUserAccount:withPassword:", master, "team pass"));
  account->forgetCalls();
  EXPECT_TRUE(team->unlockTeamUserAccount(master, "anything"));  // already unlocked: 1Password is not asked
  // One isLocked call and nothing more shows that the password was never passed on, which is why a
  // wrong one succeeds here.
  EXPECT_EQ(account->selectorsCalled(), std::vector<std::string>{"isLocked"});

  // Unlocked: the vaults it has access to; vault 12 has none.
  const auto vaults = team->allVaultsForTeamUserAccount(master);
  ASSERT_TRUE(vaults);
  ASSERT_EQ(vaults->size(), 1u);
  EXPECT_EQ(vaults->at(0)->oid(), 11u);
  // Uses the list made while the account was locked, because the list made after unlocking no
  // longer contains vault 12.
  EXPECT_FALSE(objc::send<bool>(objc::Value(team), "unlockVault:withTeamUserAccount:", listed->at(1), master));
  EXPECT_TRUE(team->vaultAccess(11, 7));
  EXPECT_FALSE(team->vaultAccess(12, 7));
}

TEST_F(OPKDatabaseTests, PersonalVaultsUnlockWithAPasswordAndTeamVaultsNever) {
  const auto personal = opened("P.sqlite", personalFixture, false);
  // Both kinds are open at once, so the same call can be tried on each of them.
  const auto team = opened("T.sqlite", teamFixture, true);
  const auto vault = personal->vaultWithUUID("P1");
  ASSERT_TRUE(vault);
  EXPECT_FALSE(personal->vaultWithUUID("nope"));
  EXPECT_FALSE(personal->vaultWithUUID(objc::Value()));
  EXPECT_EQ(personal->allVaults().size(), 2u);

  ns::ErrorRef error;
  EXPECT_FALSE(objc::sendWithError<bool>(objc::Value(personal), "unlockVault:withPassword:error:", error, vault, "wrong"));
  ASSERT_TRUE(error);
  // Finding the word at position 0 means that the message starts with it. The next check makes
  // sure that the fixture's real password does not appear in the message.
  EXPECT_EQ(error->localizedDescription().find("wrong"), 0u);
  EXPECT_EQ(error->localizedDescription().find("open sesame"), std::string::npos);
  EXPECT_TRUE(personal->unlockVault(vault, "open sesame", nullptr));

  const auto teamVault = team->vaultWithUUID("T1");
  // Looking up the vault has already sent calls to the fake, so they are dropped before the
  // refusal is tested.
  fakeOf(team)->forgetCalls();
  EXPECT_FALSE(team->unlockVault(teamVault, "team pass", &error));
  // The team database refuses before it sends anything, so the password never reaches the
  // 1Password object, although it is the fixture's correct one.
  EXPECT_TRUE(fakeOf(team)->calls().empty());
}

TEST_F(OPKDatabaseTests, ItemsComeLoadedInOnePasswordsOrderWithoutFavouritesFirst) {
  const auto personal = opened("P.sqlite", personalFixture, false);
  const auto vault = personal->vaultWithUUID("P1");
  const auto category = FakeOnePasswordObject::make("OPCategory");
  // The list is selected by this UUID, so the category needs no other answer.
  category->answer("uuid", "001");
  const auto items = objc::send<std::vector<objc::Ref<OPKItem>>>(objc::Value(personal), "itemsInVault:category:", vault,
                                                                 OPKCategory::make(category));
  std::vector<std::string> titles, notes;
  for (const auto& item : items) {
    titles.push_back(*item->title().string());
    notes.push_back(*item->notes().string());
  }
  // Of the six items in P1, I-note has another category, I-trash is trashed and I-gone cannot be
  // loaded. The remaining three come as a, b, z, although the fixture stores b, z, a, and z stays
  // last in spite of being a favourite.
  EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "z"}));
  // These notes show that each item was loaded in full, not just taken from the list.
  EXPECT_EQ(notes, (std::vector<std::string>{"loaded I-a", "loaded I-b", "loaded I-z"}));
  const auto calls = fakeOf(personal)->selectorsCalled();
  // The list is asked for once, however many items are then loaded.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "txProfile:selectItemsInCategoryUUID:includeDetails:"), 1);

  EXPECT_TRUE(personal->itemInVault(vault, "I-b"));
  EXPECT_FALSE(personal->itemInVault(vault, "I-gone"));
  EXPECT_FALSE(personal->itemInVault(vault, objc::Value()));
  EXPECT_FALSE(personal->itemInVault(nullptr, "I-b"));
  EXPECT_TRUE(personal->itemsInVault(vault, nullptr).empty());
  // Counting covers all categories and does not load items, so I-note and I-gone are included: six
  // items less the trashed one make 5.
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(personal), "countOfAllItemsInVault:includeTrashed:", vault, false), 5u);
  EXPECT_EQ(personal->countOfAllItemsInVault(vault, true), 6u);
  EXPECT_EQ(personal->countOfAllItemsInVault(nullptr, true), 0u);
}

TEST_F(OPKDatabaseTests, TheNewerListSelectorIsUsedWhenAnswered) {
  // Adding 1 skips the opening brace of the personal fixture, so its members follow the new one
  // inside a single object.
  const std::string fixture = std::string(R"({"newerItemList": true, )") + (personalFixture + 1);
  const auto personal = opened("N.sqlite", fixture.c_str(), false);
  const auto category = FakeOnePasswordObject::make("OPCategory");
  category->answer("uuid", "001");
  EXPECT_EQ(personal->itemsInVault(personal->vaultWithUUID("P1"), OPKCategory::make(category)).size(), 3u);
  const auto calls = fakeOf(personal)->calls();
  const auto newer = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.selector == "txProfile:selectItemsInCategoryUUID:includingTrashed:includeDetails:";
  });
  // Fatal, because the lines below follow the iterator.
  ASSERT_NE(newer, calls.end());
  // Arguments 0 and 1 are the profile and the category UUID. Argument 2 asks for trashed items and
  // argument 3 for details, and both must be off.
  EXPECT_FALSE(newer->args.at(2).boolValue());
  EXPECT_FALSE(newer->args.at(3).boolValue());
}

TEST_F(OPKDatabaseTests, CallsFromSeveralThreadsNeverOverlapAndEachGetsItsOwnResult) {
  // Runs once for each selector under which a database may offer its queue, as serial access must
  // hold for both.
  for (const char* queue : {"dbOperationQueue", "queue"}) {
    SCOPED_TRACE(queue);
    std::string fixture = personalFixture;
    // The number 16 is the length of dbOperationQueue, so exactly that name is replaced. The first
    // pass puts the same name back.
    fixture.replace(fixture.find("dbOperationQueue"), 16, queue);
    const auto personal = opened(std::string(queue) + ".sqlite", fixture.c_str(), false);
    const auto vault = personal->vaultWithUUID("P1");
    const auto category = OPKCategory::make(FakeOnePasswordObject::make("OPCategory"));
    // The counter is shared by all fake databases, so it is compared with its value before the
    // threads start, not with zero.
    const auto before = FakeOnePasswordDatabase::overlappingCalls();
    // Atomic because six threads may raise it. Mismatches are counted there and checked once after
    // the threads have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < 15; ++i) {
          // Neighbouring threads ask for different counts in the same round: in round 0, thread 0
          // expects 6 and thread 1 expects 5. A result handed to the wrong caller would therefore
          // show.
          const bool trashed = (t + i) % 2 == 0;
          if (personal->countOfAllItemsInVault(vault, trashed) != (trashed ? 6u : 5u)) ++wrong;
          if (!personal->itemInVault(vault, "I-a")) ++wrong;
          if (!personal->itemsInVault(vault, category).empty()) ++wrong;  // no category UUID: nothing
        }
      });
    // All threads must have ended before the counters are read and before the locals they capture
    // go out of scope.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(FakeOnePasswordDatabase::overlappingCalls(), before);
    personal->closeDatabase();
  }
}

TEST_F(OPKDatabaseTests, BadInputGivesNothing) {
  const auto personal = opened("P.sqlite", personalFixture, false);
  // Without a URL the wrapper is still made, but it holds no 1Password object.
  const auto nothing = OPKDatabase::make(nullptr, false);
  EXPECT_TRUE(nothing->database().isNil());
  EXPECT_FALSE(nothing->openDatabaseAndMakeActive());
  EXPECT_FALSE(personal->unlockTeamUserAccount(nullptr, "pw"));
  EXPECT_FALSE(personal->allVaultsForTeamUserAccount(nullptr, true));
  EXPECT_FALSE(personal->unlockVault(nullptr, "pw", nullptr));
  EXPECT_FALSE(personal->unlockVault(nullptr, OPKTeamUserAccount::make(objc::Value())));
  EXPECT_TRUE(nothing->allVaults().empty());
  // The vault is a valid one from the open database, so the count of 0 is due to the wrapper
  // having no database.
  EXPECT_EQ(nothing->countOfAllItemsInVault(personal->vaultWithUUID("P1"), true), 0u);
  // A vault of the wrong kind of object answers nothing either.
  EXPECT_FALSE(personal->itemInVault(OPKVault::make("not a profile"), "I-a"));
}

}  // namespace
