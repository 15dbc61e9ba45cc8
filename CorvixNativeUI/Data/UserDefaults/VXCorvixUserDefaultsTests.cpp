/*
 * Checks the settings object against real user defaults kept in a temporary folder. The fixture
 * points the configuration there before the first test and clears the five setting keys before
 * each one, because the shared settings object lives as long as the process. The tests cover
 * missing values, unusable values, writes seen through another instance, and the selector forms
 * used by the runtime.
 */
#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>

#include "Platform/ObjC/Send.h"

namespace {

// The standard defaults live in a temporary configuration folder, never the user's own.
class VXCorvixUserDefaultsTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    folder() = std::filesystem::temp_directory_path() / ("VXCorvixUserDefaultsTests-" + std::to_string(getpid()));
    // This must come before the first use of the shared settings, so that the defaults are opened
    // in the temporary folder.
    setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder()); }
  void SetUp() override {
    // A fatal failure here leaves SetUp before any key is removed and skips the test body, so a
    // wrong folder is never written to.
    ASSERT_EQ(ns::UserDefaults::configurationFolder(), folder());
    for (const char* key : {"UIThemeMac", "UsageStatisticsEnabled", "LastRunAppVersion",
                            "Custom Terminal Color Palettes", "Custom iTerm2 Color Presets"})
      defaults()->removeObjectForKey(key);
  }
  static std::filesystem::path& folder() {
    // A function-local static lets the suite's set-up, its tear-down and each test share one path.
    static std::filesystem::path path;
    return path;
  }
  static const objc::Ref<ns::UserDefaults>& defaults() {
    return VXCorvixUserDefaults::shared()->dataContainer()->userDefaults();
  }
};

TEST_F(VXCorvixUserDefaultsTests, NothingStoredGivesTheFallbacks) {
  const auto settings = VXCorvixUserDefaults::shared();
  EXPECT_EQ(settings->UITheme(), VXUITheme::automatic);
  EXPECT_TRUE(settings->customTerminalColorPalettes().empty());
  EXPECT_TRUE(settings->customiTerm2ColorPresets().empty());
  EXPECT_FALSE(settings->usageStatisticsEnabled());
  EXPECT_EQ(settings->lastRunAppVersion()->string(), "0.0.0.0");
}

TEST_F(VXCorvixUserDefaultsTests, UnreadableStoredValuesGiveTheFallbacks) {
  const auto settings = VXCorvixUserDefaults::shared();
  // 3 and -1 are integers but no themes; "1" is text and 1.5 is no whole number, so these two
  // already fail the integer read.
  const struct {
    objc::Value stored;
    VXUITheme theme;
  } themes[] = {{2, VXUITheme::light}, {1, VXUITheme::dark}, {3, VXUITheme::automatic},
                {-1, VXUITheme::automatic}, {"1", VXUITheme::automatic}, {1.5, VXUITheme::automatic}};
  for (const auto& t : themes) {
    defaults()->setObject(t.stored, "UIThemeMac").value();
    EXPECT_EQ(settings->UITheme(), t.theme) << objc::description(t.stored);
  }
  // The number 1 and the Boolean true are equally good, but 2 is out of range and "YES" is not
  // interpreted.
  const struct {
    objc::Value stored;
    bool enabled;
  } flags[] = {{1, true}, {true, true}, {2, false}, {"YES", false}};
  for (const auto& f : flags) {
    defaults()->setObject(f.stored, "UsageStatisticsEnabled").value();
    EXPECT_EQ(settings->usageStatisticsEnabled(), f.enabled) << objc::description(f.stored);
  }
  // The empty text is caught by the getter's own check; the other two reach the version parser and
  // are rejected there.
  for (const char* text : {"", "letters", "1.x"}) {
    defaults()->setObject(text, "LastRunAppVersion").value();
    EXPECT_EQ(settings->lastRunAppVersion()->string(), "0.0.0.0") << text;
  }
  defaults()->setObject("not a dictionary", "Custom Terminal Color Palettes").value();
  EXPECT_TRUE(settings->customTerminalColorPalettes().empty());
}

TEST_F(VXCorvixUserDefaultsTests, WritesAreSeenAtOnceByEverySettingsObject) {
  // A second instance does the reading below while the shared one writes, so a value cached in
  // either object would show up as a failure.
  const auto fresh = VXCorvixUserDefaults::make();
  EXPECT_EQ(fresh->dataContainer(), VXCorvixUserDefaults::shared()->dataContainer());
  VXCorvixUserDefaults::shared()->setUITheme(VXUITheme::dark);
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(true);
  VXCorvixUserDefaults::shared()->setLastRunAppVersion(VXSemanticVersion::make(1, 2, 3, 4));
  const objc::Dictionary palettes{{"Solarized", objc::Dictionary{{"background", "#002B36"}}}};
  VXCorvixUserDefaults::shared()->setCustomTerminalColorPalettes(palettes);
  EXPECT_EQ(fresh->UITheme(), VXUITheme::dark);
  EXPECT_TRUE(fresh->usageStatisticsEnabled());
  EXPECT_EQ(fresh->lastRunAppVersion()->string(), "1.2.3.4");
  EXPECT_EQ(objc::description(fresh->customTerminalColorPalettes()), objc::description(palettes));
  // Reads past the settings object to pin the stored form: the dark theme is kept as the number 1.
  EXPECT_EQ(defaults()->objectForKey("UIThemeMac").int64Value(), 1);
}

TEST_F(VXCorvixUserDefaultsTests, SelectorFormsAndKeys) {
  const objc::Value cls(objc::getClass("VXCorvixUserDefaults"));
  const objc::Value settings = objc::send(cls, "shared");
  objc::send(settings, "setUITheme:", 2);
  // An instance made through "new" must see the theme just written through the shared one.
  EXPECT_EQ(objc::send<std::int32_t>(objc::send(cls, "new"), "UITheme"), 2);
  // What the managed program stores is kept, even a value this version reads as automatic.
  for (const std::int32_t stored : {3, -1, std::numeric_limits<std::int32_t>::min()}) {
    // The write keeps each number unchanged, down to the smallest 32-bit one, and only the typed
    // read turns it into 0, automatic.
    objc::send(settings, "setUITheme:", stored);
    EXPECT_EQ(defaults()->objectForKey("UIThemeMac").int64Value(), stored);
    EXPECT_EQ(objc::send<std::int32_t>(settings, "UITheme"), 0) << stored;
  }
  const objc::Value keys = objc::send(cls, "keys");
  // The same object must come back both times, not merely an equal one.
  EXPECT_TRUE(objc::identical(keys, objc::send(cls, "keys")));
  EXPECT_EQ(objc::send<std::string>(keys, "UIThemeMac"), "UIThemeMac");
  EXPECT_EQ(objc::send<std::string>(keys, "customTerminalColorPalettes"), "Custom Terminal Color Palettes");
  EXPECT_EQ(objc::send<std::string>(keys, "customiTerm2ColorPresets"), "Custom iTerm2 Color Presets");
  EXPECT_EQ(objc::send<std::string>(keys, "usageStatisticsEnabled"), "UsageStatisticsEnabled");
  EXPECT_EQ(objc::send<std::string>(keys, "lastRunAppVersion"), "LastRunAppVersion");
}

}  // namespace
