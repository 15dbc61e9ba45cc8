/*
 * Registers the navigation action's getters with the runtime and turns raw policy numbers into the
 * Policy enum.
 */
#include "Platform/WebKit/WKNavigationAction.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
// The navigation type goes out as a plain integer, so other is seen as -1.
OBJC_CLASS(WKNavigationAction, "WKNavigationAction",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"request", &WKNavigationAction::request},
            {"navigationType", [](const WKNavigationAction& a) { return static_cast<std::int64_t>(a.navigationType()); }},
            {"sourceFrame", &WKNavigationAction::sourceFrame},
            {"targetFrame", &WKNavigationAction::targetFrame},
            {"modifierFlags", &WKNavigationAction::modifierFlags},
            {"buttonNumber", &WKNavigationAction::buttonNumber},
            {"isUserGesture", &WKNavigationAction::isUserGesture},
        });

// Accepts 0, 1 and 2, the values of Policy; 3 or -1 gives none, leaving the fallback to the
// caller. A new enumerator needs this range widened.
std::optional<WKNavigationAction::Policy> WKNavigationAction::policyFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<Policy>(rawValue);
}

}  // namespace ns
