/*
 * Runs the link rule over a table of navigation actions, then checks scheme reading and the case
 * without a URL. Actions are built directly, so no page is loaded. Only the decision is tested;
 * nothing is opened.
 */
#include "CorvixNativeUI/UI/Generic/Web/VXWebViewLinkRule.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/URL.h"

namespace {

using Type = ns::WKNavigationAction::NavigationType;

// An empty string makes a request without a URL, which is another case than an action without a
// request.
objc::Ref<ns::WKNavigationAction> action(const std::string& url, Type type, bool userGesture) {
  auto request = ns::URLRequest::make(url.empty() ? nullptr : ns::URL::withString(url));
  return std::make_shared<ns::WKNavigationAction>(request, type, nullptr, nullptr, 0, 0, userGesture);
}

TEST(VXWebViewLinkRuleTests, OnlyALinkTheUserActivatedLeavesAndNeverToAFileDataOrScript) {
  // The upper-case and mixed-case rows guard the lower-casing: compared as written, "FILE" would
  // match none of the refused names and would be let out.
  const struct {
    const char* url;
    Type type;
    bool userGesture;
    bool opens;
  } cases[] = {
      {"https://example.com/", Type::linkActivated, true, true},
      {"HTTP://example.com/", Type::linkActivated, true, true},
      {"mailto:someone@example.com", Type::linkActivated, true, true},
      {"ssh://admin@host", Type::linkActivated, true, true},
      {"rdp://host", Type::linkActivated, true, true},
      {"file:///etc/passwd", Type::linkActivated, true, false},
      {"FILE:///etc/passwd", Type::linkActivated, true, false},
      {"data:text/html,hi", Type::linkActivated, true, false},
      {"JavaScript:alert(1)", Type::linkActivated, true, false},
      // A page moving by itself (refresh, frame, script) or a form: no gesture, or not a link.
      {"https://example.com/", Type::linkActivated, false, false},
      {"https://example.com/", Type::other, true, false},
      {"https://example.com/", Type::other, false, false},
      {"https://example.com/", Type::formSubmitted, true, false},
      {"https://example.com/", Type::reload, true, false},
      {"https://example.com/", Type::backForward, true, false},
  };
  for (const auto& c : cases) {
    // The URL is printed on failure because the rows share this one line.
    EXPECT_EQ(VXWebViewLinkRule::mayOpen(*action(c.url, c.type, c.userGesture)), c.opens) << c.url;
  }
  // Scheme reading ignores type and gesture: this action may not open, yet it gives its scheme.
  EXPECT_EQ(VXWebViewLinkRule::scheme(*action("HTTPS://x", Type::other, false)), "https");
  EXPECT_EQ(VXWebViewLinkRule::scheme(*action("", Type::linkActivated, true)), std::nullopt);
  EXPECT_FALSE(VXWebViewLinkRule::mayOpen(*action("", Type::linkActivated, true)));
}

}  // namespace
