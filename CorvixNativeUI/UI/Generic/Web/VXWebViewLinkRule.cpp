/*
 * Decides from a navigation's type, gesture and URL scheme whether its link goes to the desktop,
 * and opens it if so. The opening method asks for the decision first, and the decision relies on
 * the scheme being lower-cased. An action without a request, URL or scheme is refused.
 */
#include "CorvixNativeUI/UI/Generic/Web/VXWebViewLinkRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"

std::optional<std::string> VXWebViewLinkRule::scheme(const ns::WKNavigationAction& action) {
  const auto& request = action.request();
  const auto url = request ? request->url() : nullptr;
  auto found = url ? url->scheme() : std::nullopt;
  if (!found || found->empty()) return std::nullopt;
  // The unsigned char parameter matters: tolower has undefined behaviour for negative values other
  // than EOF.
  std::ranges::transform(*found, found->begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return found;
}

bool VXWebViewLinkRule::mayOpen(const ns::WKNavigationAction& action) {
  static constexpr std::array<std::string_view, 3> neverOpened{"file", "data", "javascript"};
  if (action.navigationType() != ns::WKNavigationAction::NavigationType::linkActivated || !action.isUserGesture()) return false;
  const auto found = scheme(action);
  return found && std::ranges::find(neverOpened, *found) == neverOpened.end();
}

bool VXWebViewLinkRule::openIfAllowed(const ns::WKNavigationAction& action) {
  if (!mayOpen(action)) return false;
  // Passing the rule means a scheme was found, so the request and its URL both exist.
  vx_open(*action.request()->url());
  return true;
}
