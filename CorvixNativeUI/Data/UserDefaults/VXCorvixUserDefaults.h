#pragma once

#include <string>

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"
#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"
#include "CorvixNativeUI/Alerts/Theme/VXUITheme.h"

// The keys of the application's own settings in the user defaults.
class VXCorvixUserDefaultsKeys final : public objc::Object {
  OBJC_OBJECT

  std::string customTerminalColorPalettes() const { return "Custom Terminal Color Palettes"; }
  std::string customiTerm2ColorPresets() const { return "Custom iTerm2 Color Presets"; }
  std::string usageStatisticsEnabled() const { return "UsageStatisticsEnabled"; }
  std::string lastRunAppVersion() const { return "LastRunAppVersion"; }
  std::string UIThemeMac() const { return "UIThemeMac"; }
};

// The application's settings. Every getter reads the defaults at the moment of the call and falls
// back to a fixed value instead of failing; every setter writes at once.
class VXCorvixUserDefaults final : public objc::Object {
 public:
  VXCorvixUserDefaults();
  static objc::Ref<VXCorvixUserDefaults> make() { return std::make_shared<VXCorvixUserDefaults>(); }
  static const objc::Ref<VXCorvixUserDefaults>& shared();
  static const objc::Ref<VXCorvixUserDefaultsKeys>& keys();
  OBJC_OBJECT

  const objc::Ref<VXUserDefaultsDataContainer>& dataContainer() const { return dataContainer_; }

  // Automatic when missing, unreadable or not 0, 1 or 2.
  VXUITheme UITheme() const;
  void setUITheme(VXUITheme theme);
  // Writes the 32-bit value as given, valid theme or not: only reading falls back.
  void setUIThemeRawValue(std::int32_t theme);
  // Empty when missing or not a dictionary.
  objc::Dictionary customTerminalColorPalettes() const;
  void setCustomTerminalColorPalettes(const objc::Dictionary& palettes);
  objc::Dictionary customiTerm2ColorPresets() const;
  void setCustomiTerm2ColorPresets(const objc::Dictionary& presets);
  // NO when missing or not exactly a Boolean.
  bool usageStatisticsEnabled() const;
  void setUsageStatisticsEnabled(bool enabled);
  // 0.0.0.0 when missing, empty or no version.
  objc::Ref<VXSemanticVersion> lastRunAppVersion() const;
  void setLastRunAppVersion(const objc::Ref<VXSemanticVersion>& version);

 private:
  objc::Ref<VXUserDefaultsDataContainer> dataContainer_;
};
