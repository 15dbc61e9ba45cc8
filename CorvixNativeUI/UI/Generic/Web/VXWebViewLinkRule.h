#pragma once

#include <optional>
#include <string>

#include "Platform/WebKit/WKNavigationAction.h"

// The one rule by which the framework's own pages hand links to the desktop: only a link the user
// activated (a link navigation with a user gesture) leaves, to the desktop's opener, and never one
// whose scheme could launch a local file or run script ("file", "data", "javascript"). Custom
// schemes such as "ssh:" leave like web links, so stored links stay usable.
class VXWebViewLinkRule {
 public:
  // The action's URL scheme, lower-cased; nothing without a URL or a scheme.
  static std::optional<std::string> scheme(const ns::WKNavigationAction& action);
  static bool mayOpen(const ns::WKNavigationAction& action);
  // Opens the action's URL when the rule lets it leave; whether it did.
  static bool openIfAllowed(const ns::WKNavigationAction& action);
};
