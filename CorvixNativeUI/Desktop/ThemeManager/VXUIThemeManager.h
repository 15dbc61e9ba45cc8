#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Observing/VXEventListenerManager.h"
#include "CorvixNativeUI/Desktop/ThemeManager/VXUIThemeManagerListener.h"

// Applies the theme to the application, remembers the user's choice in the settings, and follows
// the application's effective appearance: each change is reported to usage analytics and, once
// the change is over, told to the listeners on the main thread. Holds no theme of its own.
class VXUIThemeManager final : public objc::Object {
 public:
  static constexpr const char* featureEvent = "Application Features";
  static constexpr const char* colorSchemeProperty = "Color Scheme";

  // A manager that observes the application from now on.
  static objc::Ref<VXUIThemeManager> make();
  static const objc::Ref<VXUIThemeManager>& shared();
  OBJC_OBJECT

  // Starts observing the application's effective appearance; the runtime's init.
  void init();

  // 1 when the application shows dark, else 2.
  std::int32_t effectiveUITheme() const;
  // Applies the theme (0 automatic, 1 dark, 2 light; anything else stops the program), then stores it.
  void setEffectiveUITheme(std::int32_t theme);
  // The stored theme, 0 when it cannot be read or is not a theme.
  std::int32_t userDefaultsUITheme() const;
  void setUserDefaultsUITheme(std::int32_t theme);

  void addListener(const objc::Ref<VXUIThemeManagerListener>& listener) { listenerManager_.addListener(listener); }
  void removeListener(const objc::Ref<VXUIThemeManagerListener>& listener) {
    listenerManager_.removeListener(listener);
  }

  void observeValue(const std::optional<std::string>& keyPath, const objc::Value& object,
                    const std::optional<objc::Dictionary>& change, const objc::Value& context);

 private:
  void reportFeatureUsage() const;
  void scheduleListenerNotification();

  VXEventListenerManager<VXUIThemeManagerListener> listenerManager_;
};
