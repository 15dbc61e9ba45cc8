#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Foundation/URL.h"

// The pages of the system's preferences that the application sends the user to.
enum class VXSystemPreferencePane : std::int32_t {
  security = 0,
  privacyAccessibility = 1,
};

constexpr std::optional<VXSystemPreferencePane> makeVXSystemPreferencePane(std::int32_t rawValue) {
  if (rawValue < 0 || rawValue > 1) return std::nullopt;
  return static_cast<VXSystemPreferencePane>(rawValue);
}

// Opens preference panes by URL through the workspace. This desktop has no handler for these
// URLs, so opening one shows nothing; it is handed over all the same.
class VXSystemPreferences final : public objc::Object {
 public:
  OBJC_OBJECT

  static objc::Ref<ns::URL> urlOfPreferencePane(VXSystemPreferencePane pane);
  // Nothing for a value that names no pane.
  static objc::Ref<ns::URL> urlOfPreferencePane(std::int32_t pane);
  // A value that names no pane opens nothing.
  static void openPreferencePane(std::int32_t pane);
  // Any URL, unchanged; the workspace passes it to the opener as one argument.
  static void openPreferencePane(const ns::URL& url);
};
