#include "Platform/Foundation/UserDefaults.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

class UserDefaultsTests : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / fmt::format("UserDefaultsTests-{}-{}", getpid(), info->name());
    std::filesystem::remove_all(folder_);
    domain_ = std::string("com.example.") + info->name();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  objc::Ref<UserDefaults> defaults() const { return UserDefaults::make(domain_, folder_); }
  std::filesystem::path file() const { return folder_ / (domain_ + ".plist"); }

  std::filesystem::path folder_;
  std::string domain_;
};

TEST_F(UserDefaultsTests, TypedValuesReadBackAndReachTheFile) {
  const auto d = defaults();
  const Date date(700000000.123456);
  ASSERT_TRUE(d->setObject("text", "s"));
  ASSERT_TRUE(d->setObject(-42, "i"));
  ASSERT_TRUE(d->setObject(date, "date"));
  ASSERT_TRUE(d->setObject(Data::fromString("xyz"), "data"));
  ASSERT_TRUE(d->setObject(objc::Array{"a", 1}, "array"));
  ASSERT_TRUE(d->setObject(objc::Dictionary{{"k", true}}, "dict"));
  d->setDouble(2.5, "double");
  d->setBool(true, "bool");

  EXPECT_EQ(d->stringForKey("s"), "text");
  EXPECT_EQ(d->integerForKey("i"), -42);
  EXPECT_EQ(d->stringForKey("i"), "-42");  // a number reads as its text
  EXPECT_EQ(d->stringForKey("date"), std::nullopt);
  EXPECT_EQ(d->dataForKey("data"), Data::fromString("xyz"));
  EXPECT_EQ(d->arrayForKey("array")->size(), 2u);
  EXPECT_TRUE(d->dictionaryForKey("dict")->at("k").boolValue());
  EXPECT_DOUBLE_EQ(d->doubleForKey("double"), 2.5);
  EXPECT_TRUE(d->boolForKey("bool"));
  EXPECT_TRUE(d->objectForKey("missing").isNil());

  const auto stored = readPropertyListFile(file());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dictionary()->at("i").int64Value(), -42);
  EXPECT_NEAR(stored->dictionary()->at("date").date()->timeIntervalSinceReferenceDate(), 700000000.123456, 1e-6);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path(), file()) << "a temporary file was left behind";
}

TEST_F(UserDefaultsTests, InstancesOfOneDomainSeeEachOthersWritesAtOnce) {
  const auto first = defaults();
  const auto second = defaults();
  first->setInteger(7, "shared");
  EXPECT_EQ(second->integerForKey("shared"), 7);
  second->removeObjectForKey("shared");
  EXPECT_TRUE(first->objectForKey("shared").isNil());
}

TEST_F(UserDefaultsTests, AValueThatIsNoPropertyListIsRefusedAndNothingChanges) {
  const auto d = defaults();
  d->setObject("kept", "key").value();
  const auto refused = d->setObject(objc::Value(std::make_shared<objc::Object>()), "key");
  ASSERT_FALSE(refused);
  EXPECT_FALSE(d->setObject(objc::Array{objc::Value(ns::UUID::random())}, "key"));
  EXPECT_EQ(d->stringForKey("key"), "kept");
  EXPECT_THROW(objc::send(objc::Value(d), "setObject:forKey:", objc::Value(objc::getClass("NSObject")), "key"),
               Exception);
}

TEST_F(UserDefaultsTests, ADamagedFileIsMovedAsideNotOverwritten) {
  std::filesystem::create_directories(folder_);
  std::ofstream(file()) << "this is not a property list";
  const auto d = defaults();
  EXPECT_TRUE(d->objectForKey("anything").isNil());
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.path().filename().string().starts_with(domain_ + ".plist.damaged-")) {
      keptAside = true;
      std::ifstream in(entry.path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is not a property list");
    }
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(UserDefaultsTests, ValuesSurviveTheEndOfTheProcess) {
  const Date date(1234.567891);
  EXPECT_EXIT(
      {
        const auto d = defaults();
        d->setObject(date, "date").value();
        d->setObject(std::uint64_t{1} << 40, "big").value();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto d = defaults();  // this process never opened the domain: it reads the file the other wrote
  ASSERT_NE(d->objectForKey("date").date(), nullptr);
  EXPECT_NEAR(d->objectForKey("date").date()->timeIntervalSinceReferenceDate(), 1234.567891, 1e-6);
  EXPECT_EQ(d->integerForKey("big"), std::int64_t{1} << 40);
}

TEST_F(UserDefaultsTests, TheGlobalDomainHoldsLanguageAndLocale) {
  const auto d = defaults();
  const auto languages = d->arrayForKey("AppleLanguages");
  ASSERT_TRUE(languages);
  ASSERT_FALSE(languages->empty());
  EXPECT_NE((*languages)[0].string(), nullptr);
  EXPECT_TRUE(d->stringForKey("AppleLocale"));
  d->setObject("fr_FR", "AppleLocale").value();  // the application's own value comes first
  EXPECT_EQ(d->stringForKey("AppleLocale"), "fr_FR");
}

TEST(UserDefaultsFolderTests, TheConfigurationFolderFollowsXDG) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string restore = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  EXPECT_EQ(UserDefaults::configurationFolder(), "/tmp/xdg-config");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(UserDefaults::configurationFolder().filename(), ".config");
  if (saved)
    setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace ns
