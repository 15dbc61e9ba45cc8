/*
 * Checks how the shared globals change the list of database locations. Each table row says which
 * selectors the globals object answers and which files exist, then gives the entry names and the
 * type mask expected from the shared instance. A location that the globals name, and whose file
 * exists, takes the place of both the default and the App Store entry of its kind. The frameworks
 * are loaded for the whole suite, while the globals' answers are replaced for each row.
 */
#include "OnePasswordKit/Database/OPKDatabase.h"

#include "OnePasswordKit/Database/testdata/DatabaseTesting.h"

// With 1Password's shared globals loaded, answering each chosen subset of their locations.
namespace {

class OPKDatabaseGlobalsTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadFakeFrameworks(true); }
};

TEST_F(OPKDatabaseGlobalsTests, LocationsNamedByTheGlobalsMergeTheEntries) {
  struct Case {
    std::vector<std::string> answered;
    bool personalExists, teamExists;
    std::vector<std::string> names;
    std::uint64_t types;
  };
  // The mask is the sum of the type bits listed. In the second row the personal pair becomes one
  // entry with bit 1, so 1 + 2 + 8 = 11. In the fourth the selector is answered but its file is
  // absent, so all four entries stay and the mask is 15.
  const Case cases[] = {
      {{}, true, true, {"Default (Local)", "Default (Team)", "App Store (Local)", "App Store (Team)"}, 15},
      {{"defaultOP4DatabaseURL"}, true, true, {"Local", "Default (Team)", "App Store (Team)"}, 11},
      {{"defaultDatabaseURL"}, true, true, {"Local", "Default (Team)", "App Store (Team)"}, 11},
      {{"defaultOP4DatabaseURL"}, false, true, {"Default (Local)", "Default (Team)", "App Store (Local)", "App Store (Team)"}, 15},
      {{"defaultB5DatabaseURL"}, true, true, {"Default (Local)", "Team", "App Store (Local)"}, 7},
      {{"defaultOP4DatabaseURL", "defaultDatabaseURL", "defaultB5DatabaseURL"}, true, true, {"Local", "Team"}, 3},
  };
  for (const auto& c : cases) {
    TemporaryHome home;
    const auto personal = ns::URL::fileURLWithPath(home.path("globals/OnePassword.sqlite"));
    const auto other = ns::URL::fileURLWithPath(home.path("globals/Other.sqlite"));
    const auto team = ns::URL::fileURLWithPath(home.path("globals/B5.sqlite"));
    if (c.personalExists) TemporaryHome::write(home.path("globals/OnePassword.sqlite"), "{}");
    if (c.teamExists) TemporaryHome::write(home.path("globals/B5.sqlite"), "{}");
    TemporaryHome::write(home.path("globals/Other.sqlite"), "{}");
    // The block captures this row's locals by reference, so it must be replaced in each pass
    // before the globals are asked again.
    FakeOnePasswordClass::answer("OPGlobals", "sharedGlobals", [&](std::span<const objc::Value>, ns::ErrorRef*) {
      auto globals = FakeOnePasswordObject::make("OPGlobals", c.answered);
      globals->answer("defaultOP4DatabaseURL", personal);
      // A different file when several selectors are answered, so that the check below can tell
      // which personal selector was taken.
      globals->answer("defaultDatabaseURL", c.answered.size() > 1 ? other : personal);
      globals->answer("defaultB5DatabaseURL", team);
      return objc::Value(globals);
    });
    const auto shared = OPKDatabase::sharedDatabase();
    EXPECT_TRUE(shared->supportsSharedGlobals());
    std::vector<std::string> names;
    for (const auto& entry : shared->allDatabases()) names.push_back(entry->displayName());
    EXPECT_EQ(names, c.names) << c.answered.size();
    EXPECT_EQ(shared->allDatabaseTypes(), c.types) << c.answered.size();
    if (c.answered.size() == 3) {
      // Both personal selectors answered: the OP4 one is taken.
      EXPECT_TRUE(shared->defaultDatabaseURL()->isEqual(objc::Value(personal)));
      EXPECT_TRUE(shared->defaultTeamDatabaseURLFromGlobals()->isEqual(objc::Value(team)));
    }
  }
}

}  // namespace
