#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/WebKit/WKWebView.h"

// The web view of one headless load: never shown, its own navigation delegate, with a data store
// of its own that keeps nothing. It reports the end of its first navigation once.
class VXHTMLLoaderWebView final : public ns::WKWebView, public ns::WKNavigationDelegate {
 public:
  using HTMLCompletion = std::function<void(std::optional<std::string> html, ns::ErrorRef error)>;

  // init(userAgentString:): a 1024 × 768 view; a given user agent becomes its custom user agent.
  static objc::Ref<VXHTMLLoaderWebView> make(const std::optional<std::string>& userAgentString);
  OBJC_OBJECT

  bool initialNavigationFinished() const { return initialNavigationFinished_; }
  std::function<void(ns::ErrorRef)> didFinishInitialNavigation;
  std::string outerHTMLJS = "document.documentElement.outerHTML";

  // Reads the page's HTML: a string as it is, null or no value as none, anything else as its
  // description; an evaluation error comes back unchanged.
  void html(HTMLCompletion completion);

  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override;
  void didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override;
  void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override;
  // Every challenge gets the default handling: a server certificate passes only the system's own
  // trust evaluation.
  void didReceiveAuthenticationChallenge(const WebViewRef&, const objc::Ref<ns::URLAuthenticationChallenge>&,
                                         ChallengeAnswer answer) override;

 private:
  void initialNavigationEnded(const ns::ErrorRef& error);

  bool initialNavigationFinished_ = false;
};
