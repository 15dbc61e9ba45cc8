#include "OnePasswordKit/Wrappers/OPKTeamUserAccount.h"

#include "OnePasswordKit/Wrappers/testdata/WrapperTesting.h"

namespace {

using OPKTeamUserAccountTests = FakeFrameworksTest;

TEST_F(OPKTeamUserAccountTests, ItForwardsToItsAccount) {
  expectForwarding("B5UserAccount", "OPKTeamUserAccount", "initWithUserAccount:",
                   {{"oid", "oid", std::uint64_t{12}, std::uint64_t{12}},
                    {"accountName", "accountName", "Team", "Team"},
                    {"accountType", "accountType", "B", "B"},
                    {"server", "server", "example.com", "example.com"},
                    {"lastName", "lastName", "Lee", "Lee"},
                    {"firstName", "firstName", "Ann", "Ann"},
                    {"fullName", "fullName", "Ann Lee", "Ann Lee"},
                    {"email", "email", "ann@example.com", "ann@example.com"},
                    {"uuid", "userUUID", "U1", "U1"},
                    {"isUnlocked", "isLocked", false, true},
                    {"isUnlocked", "isLocked", true, false},
                    {"isUnlocked", "isLocked", objc::Value(), false}});
}

// An account whose unlock steps answer as scripted.
objc::Ref<FakeOnePasswordObject> account(bool keyAccepted, bool passwordAccepted, objc::Value key) {
  auto fake = FakeOnePasswordObject::make("B5UserAccount");
  fake->answer("masterUnlockKeyForPassword:", std::move(key));
  fake->answer("unlockWithMasterUnlockKey:", keyAccepted);
  fake->answer("unlockWithPassword:", passwordAccepted);
  return fake;
}

TEST_F(OPKTeamUserAccountTests, UnlockingRunsTheThreeStepsInOrderAndKeepsTheKeyOnlyOnSuccess) {
  const auto key = FakeOnePasswordObject::make("OPSymmetricKey");
  const auto fake = account(true, true, key);
  const auto wrapper = OPKTeamUserAccount::make(fake);
  EXPECT_TRUE(objc::send<bool>(wrapper, "unlockWithPassword:", "correct horse"));
  EXPECT_EQ(fake->selectorsCalled(),
            (std::vector<std::string>{"masterUnlockKeyForPassword:", "unlockWithMasterUnlockKey:", "unlockWithPassword:"}));
  const auto calls = fake->calls();
  EXPECT_EQ(*calls[0].args.at(0).string(), "correct horse");
  EXPECT_TRUE(identical(calls[1].args.at(0), objc::Value(key)));
  EXPECT_EQ(*calls[2].args.at(0).string(), "correct horse");
  EXPECT_TRUE(wrapper->holdsMasterUnlockKey());
  // Neither the key nor the password shows through the wrapper.
  EXPECT_EQ(objc::description(objc::Value(wrapper)).find("correct horse"), std::string::npos);
  EXPECT_FALSE(objc::respondsToSelector(objc::Value(wrapper), "masterUnlockKey"));

  struct Case {
    const char* what;
    bool keyAccepted, passwordAccepted;
    objc::Value key;
    std::vector<std::string> calls;
  };
  const Case refusals[] = {
      {"key rejected", false, true, key, {"masterUnlockKeyForPassword:", "unlockWithMasterUnlockKey:"}},
      {"password rejected", true, false, key,
       {"masterUnlockKeyForPassword:", "unlockWithMasterUnlockKey:", "unlockWithPassword:"}},
      {"no key", true, true, objc::Value(), {"masterUnlockKeyForPassword:"}},
  };
  for (const auto& c : refusals) {
    const auto refusing = account(c.keyAccepted, c.passwordAccepted, c.key);
    const auto refused = OPKTeamUserAccount::make(refusing);
    EXPECT_FALSE(refused->unlockWithPassword("wrong")) << c.what;
    EXPECT_FALSE(refused->holdsMasterUnlockKey()) << c.what;
    EXPECT_EQ(refusing->selectorsCalled(), c.calls) << c.what;
  }
}

TEST_F(OPKTeamUserAccountTests, AVaultIsUnlockedWithItsProfileAndTheAccessRecord) {
  const auto fake = FakeOnePasswordObject::make("B5UserAccount");
  fake->answer("unlockProfile:usingVaultAccess:", true);
  const auto profile = FakeOnePasswordObject::make("OPProfile");
  const auto record = FakeOnePasswordObject::make("B5VaultAccess");
  const auto access = objc::send(runtimeClass("OPKTeamVaultAccess"), "initWithVaultAccess:", record);
  EXPECT_TRUE(identical(objc::send(access, "vaultAccess"), objc::Value(record)));
  EXPECT_TRUE(objc::send<bool>(OPKTeamUserAccount::make(fake), "unlockVault:withTeamVaultAccess:", OPKVault::make(profile),
                               access));
  ASSERT_EQ(fake->calls().size(), 1u);
  EXPECT_TRUE(identical(fake->calls()[0].args.at(0), objc::Value(profile)));
  EXPECT_TRUE(identical(fake->calls()[0].args.at(1), objc::Value(record)));
}

TEST_F(OPKTeamUserAccountTests, AroundNothingItAnswersNothing) {
  expectNothingAroundNothing("OPKTeamUserAccount", "initWithUserAccount:",
                             {"userAccount", "oid", "accountName", "email", "uuid", "isUnlocked"});
  const auto nothing = OPKTeamUserAccount::make(objc::Value());
  EXPECT_FALSE(nothing->unlockWithPassword("pw"));
  EXPECT_FALSE(nothing->unlockVault(nullptr, nullptr));
  expectNothingAroundNothing("OPKTeamVaultAccess", "initWithVaultAccess:", {"vaultAccess"});
}

}  // namespace
