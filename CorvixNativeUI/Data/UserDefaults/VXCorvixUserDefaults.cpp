/*
 * Gives the application's settings typed getters and setters over the container of the standard
 * user defaults store. The key names come from one shared keys object, so reading and writing a
 * setting can't drift apart. Getters turn a missing or unusable value into a fallback, while
 * setters drop the outcome of the write and so report no failure. No setting is cached in the
 * object, so separate instances see each other's writes.
 */
#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"

VX_CLASS(VXCorvixUserDefaultsKeys,
    .instanceMethods =
        {
            {"customTerminalColorPalettes", &VXCorvixUserDefaultsKeys::customTerminalColorPalettes},
            {"customiTerm2ColorPresets", &VXCorvixUserDefaultsKeys::customiTerm2ColorPresets},
            {"usageStatisticsEnabled", &VXCorvixUserDefaultsKeys::usageStatisticsEnabled},
            {"lastRunAppVersion", &VXCorvixUserDefaultsKeys::lastRunAppVersion},
            {"UIThemeMac", &VXCorvixUserDefaultsKeys::UIThemeMac},
        });

// The theme crosses the runtime as its raw 32-bit number in both directions: the getter unwraps
// the enum and the setter is bound to the raw form, so numbers outside the enum can be passed in.
VX_CLASS(VXCorvixUserDefaults,
         .instanceMethods = {
              {"dataContainer", &VXCorvixUserDefaults::dataContainer},
              {"UITheme", [](const VXCorvixUserDefaults& self) { return rawValue(self.UITheme()); }},
              {"setUITheme:", &VXCorvixUserDefaults::setUIThemeRawValue},
              {"customTerminalColorPalettes", &VXCorvixUserDefaults::customTerminalColorPalettes},
              {"setCustomTerminalColorPalettes:", &VXCorvixUserDefaults::setCustomTerminalColorPalettes},
              {"customiTerm2ColorPresets", &VXCorvixUserDefaults::customiTerm2ColorPresets},
              {"setCustomiTerm2ColorPresets:", &VXCorvixUserDefaults::setCustomiTerm2ColorPresets},
              {"usageStatisticsEnabled", &VXCorvixUserDefaults::usageStatisticsEnabled},
              {"setUsageStatisticsEnabled:", &VXCorvixUserDefaults::setUsageStatisticsEnabled},
              {"lastRunAppVersion", &VXCorvixUserDefaults::lastRunAppVersion},
              {"setLastRunAppVersion:", &VXCorvixUserDefaults::setLastRunAppVersion},
          },
         .classMethods = {{"shared", &VXCorvixUserDefaults::shared}, {"keys", &VXCorvixUserDefaults::keys}});

// Each instance takes its container from the one standard store, and the getters and setters use
// it without a null check.
VXCorvixUserDefaults::VXCorvixUserDefaults() : dataContainer_(VXUserDefaultsDataStore::standard()->container()) {}

const objc::Ref<VXCorvixUserDefaults>& VXCorvixUserDefaults::shared() {
  // Built on the first call and kept until the process ends; C++ makes this initialisation happen
  // once even with concurrent callers.
  static const objc::Ref<VXCorvixUserDefaults> instance = make();
  return instance;
}

const objc::Ref<VXCorvixUserDefaultsKeys>& VXCorvixUserDefaults::keys() {
  static const objc::Ref<VXCorvixUserDefaultsKeys> instance = std::make_shared<VXCorvixUserDefaultsKeys>();
  return instance;
}

VXUITheme VXCorvixUserDefaults::UITheme() const {
  const auto stored = dataContainer_->int32Value(keys()->UIThemeMac());
  if (!stored) return VXUITheme::automatic;
  // A readable number may still be no theme: a stored 3 passes the 32-bit read, makeVXUITheme
  // gives nothing for it, and the result is automatic.
  return makeVXUITheme(*stored).value_or(VXUITheme::automatic);
}

void VXCorvixUserDefaults::setUITheme(VXUITheme theme) { setUIThemeRawValue(rawValue(theme)); }

void VXCorvixUserDefaults::setUIThemeRawValue(std::int32_t theme) {
  (void)dataContainer_->userDefaults()->setObject(theme, keys()->UIThemeMac());
}

objc::Dictionary VXCorvixUserDefaults::customTerminalColorPalettes() const {
  return dataContainer_->userDefaults()->dictionaryForKey(keys()->customTerminalColorPalettes()).value_or(objc::Dictionary{});
}

// The container refuses a dictionary that is no property list; that failure is dropped here, and
// the earlier value stays stored.
void VXCorvixUserDefaults::setCustomTerminalColorPalettes(const objc::Dictionary& palettes) {
  (void)dataContainer_->setDictionary(palettes, keys()->customTerminalColorPalettes());
}

objc::Dictionary VXCorvixUserDefaults::customiTerm2ColorPresets() const {
  return dataContainer_->userDefaults()->dictionaryForKey(keys()->customiTerm2ColorPresets()).value_or(objc::Dictionary{});
}

void VXCorvixUserDefaults::setCustomiTerm2ColorPresets(const objc::Dictionary& presets) {
  (void)dataContainer_->setDictionary(presets, keys()->customiTerm2ColorPresets());
}

bool VXCorvixUserDefaults::usageStatisticsEnabled() const {
  // Only a value that reads as exactly 0 or 1 counts: a stored 1 gives true, while 2 or the text
  // "YES" gives false.
  return dataContainer_->boolValue(keys()->usageStatisticsEnabled()).value_or(false);
}

void VXCorvixUserDefaults::setUsageStatisticsEnabled(bool enabled) {
  dataContainer_->userDefaults()->setBool(enabled, keys()->usageStatisticsEnabled());
}

objc::Ref<VXSemanticVersion> VXCorvixUserDefaults::lastRunAppVersion() const {
  const auto text = dataContainer_->userDefaults()->stringForKey(keys()->lastRunAppVersion());
  // Text that is present but no version, such as "1.x", makes the factory return null, and control
  // falls through to 0.0.0.0.
  if (text && !text->empty())
    if (auto version = VXSemanticVersion::make(*text)) return version;
  return VXSemanticVersion::make(0, 0, 0, 0);
}

void VXCorvixUserDefaults::setLastRunAppVersion(const objc::Ref<VXSemanticVersion>& version) {
  // A null version is ignored, so it neither clears nor changes the stored one.
  if (version) (void)dataContainer_->userDefaults()->setObject(version->string(), keys()->lastRunAppVersion());
}
