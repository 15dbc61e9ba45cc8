/*
 * Checks the vault wrapper against scripted fake profiles, sending to it mostly by selector so
 * that the registration table is tested along with the methods. The cases cover plain forwarding,
 * the wrapping of categories, and profiles that are missing or of the wrong kind. The suite's
 * fixture loads the fake frameworks first, because a fake can be made only after its class is
 * registered.
 */
#include "OnePasswordKit/Wrappers/OPKVault.h"

#include "OnePasswordKit/Wrappers/testdata/WrapperTesting.h"

namespace {

using OPKVaultTests = FakeFrameworksTest;

TEST_F(OPKVaultTests, ItForwardsToItsProfile) {
  const auto icon = FakeOnePasswordObject::make("OPSymmetricKey");
  // The second oid row answers a text where a number is expected, which must come out as 0.
  expectForwarding("OPProfile", "OPKVault", "initWithProfile:",
                   {{"oid", "oid", std::uint64_t{42}, std::uint64_t{42}},
                    {"oid", "oid", "forty-two", std::uint64_t{0}},
                    {"uuid", "uuid", "A1B2", "A1B2"},
                    {"name", "displayedProfileName", "Personal", "Personal"}});
  // Naming menuIcon as optional gives this fake a class that responds to it; the plain profile
  // below is made without it.
  expectForwarding("OPProfile", "OPKVault", "initWithProfile:", {{"menuIcon", "menuIcon", icon, icon}}, {"menuIcon"});

  // A profile that does not answer menuIcon is not asked.
  const auto plain = FakeOnePasswordObject::make("OPProfile");
  EXPECT_TRUE(objc::send(OPKVault::make(plain), "menuIcon").isNil());
  EXPECT_TRUE(plain->calls().empty());
}

TEST_F(OPKVaultTests, CategoriesAreWrappedInOrderAndOtherAnswersGiveNone) {
  const auto profile = FakeOnePasswordObject::make("OPProfile");
  const auto logins = FakeOnePasswordObject::make("OPCategory");
  const auto notes = FakeOnePasswordObject::make("OPCategory");
  // The text between the two objects must be skipped, leaving two wrappers with logins still ahead
  // of notes.
  profile->answer("allDisplayedCategories", objc::Array{logins, "not a category", notes});
  // The script reads its argument as a text without checking, so this profile may only be asked
  // with text UUIDs. For "002" it answers a text, which the wrapper must turn into a null Ref.
  profile->answer("categoryWithUUID:", [&](std::span<const objc::Value> args, ns::ErrorRef*) {
    return *args[0].string() == "001" ? objc::Value(logins) : objc::Value("001?");
  });
  const auto vault = objc::send(runtimeClass("OPKVault"), "initWithProfile:", profile);
  EXPECT_TRUE(identical(objc::send(vault, "profile"), objc::Value(profile)));

  const auto all = objc::send<std::vector<objc::Ref<OPKCategory>>>(vault, "allDisplayedCategories");
  // Stops the test on a wrong size, since the next lines index both entries.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(identical(all[0]->category(), objc::Value(logins)));
  EXPECT_TRUE(identical(all[1]->category(), objc::Value(notes)));

  const auto found = objc::send<objc::Ref<OPKCategory>>(vault, "categoryWithUUID:", "001");
  ASSERT_TRUE(found);
  EXPECT_TRUE(identical(found->category(), objc::Value(logins)));
  EXPECT_FALSE(objc::send<objc::Ref<OPKCategory>>(vault, "categoryWithUUID:", "002"));
  // This profile has no script for the selector, so there is no category to wrap.
  EXPECT_FALSE(objc::send<objc::Ref<OPKCategory>>(OPKVault::make(FakeOnePasswordObject::make("OPProfile")),
                                                  "categoryWithUUID:", "001"));
}

TEST_F(OPKVaultTests, AroundNothingItAnswersNothing) {
  // categoryWithUUID: is left out because the helper sends each selector without arguments.
  expectNothingAroundNothing("OPKVault", "initWithProfile:",
                             {"profile", "oid", "uuid", "name", "menuIcon", "allDisplayedCategories"});
  // A profile of the wrong kind (a text) answers nothing either.
  const auto vault = OPKVault::make("not a profile");
  EXPECT_EQ(vault->oid(), 0u);
  EXPECT_TRUE(vault->allDisplayedCategories().empty());
}

}  // namespace
