/*
 * Defines the callbacks through which a web view reports its loads and asks for decisions, and the
 * adapter that passes them to a foreign object. A C++ delegate derives from WKNavigationDelegate
 * and overrides what it needs, while the adapter overrides everything. Decisions are given through
 * a callback and not a return value, so a delegate can keep the callback and answer later. The
 * defaults answer at once, before the method returns.
 */
#pragma once

#include <functional>

#include "Platform/Foundation/URLAuthenticationChallenge.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/WebKit/WKNavigation.h"
#include "Platform/WebKit/WKNavigationAction.h"
#include "Platform/WebKit/WKNavigationResponse.h"

namespace ns {

// Declared, not included: this header names the web view only inside objc::Ref.
class WKWebView;

// Follows and steers a web view's loads. Every method is optional: the defaults allow every
// navigation and answer every challenge with the default handling. A decision handler that is
// dropped without being called takes that default too; a second call is ignored.
class WKNavigationDelegate {
 public:
  using WebViewRef = objc::Ref<WKWebView>;
  using ActionDecision = std::function<void(WKNavigationAction::Policy)>;
  using ResponseDecision = std::function<void(WKNavigationResponse::Policy)>;
  using ChallengeAnswer = std::function<void(URLAuthChallengeDisposition, objc::Ref<URLCredential>)>;

  virtual ~WKNavigationDelegate() = default;
  // An override replaces this answer and should not also call the base, which would decide allow
  // first.
  virtual void decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<WKNavigationAction>&, ActionDecision decide) {
    decide(WKNavigationAction::Policy::allow);
  }
  virtual void decidePolicyForNavigationResponse(const WebViewRef&, const objc::Ref<WKNavigationResponse>&,
                                                 ResponseDecision decide) {
    // Allows whatever the response is, even when canShowMIMEType is false; a delegate that wants a
    // download must override this.
    decide(WKNavigationResponse::Policy::allow);
  }
  // From here to didFailNavigation the methods only notify, so the empty defaults leave nothing
  // unanswered.
  virtual void didStartProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) {}
  virtual void didReceiveServerRedirectForProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) {}
  virtual void didCommitNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) {}
  virtual void didFinishNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) {}
  virtual void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&, const ErrorRef&) {}
  virtual void didFailNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&, const ErrorRef&) {}
  virtual void didReceiveAuthenticationChallenge(const WebViewRef&, const objc::Ref<URLAuthenticationChallenge>&,
                                                 ChallengeAnswer answer) {
    // The default handling goes without a credential, so code that receives an answer must expect
    // null.
    answer(URLAuthChallengeDisposition::performDefaultHandling, nullptr);
  }
  virtual void webContentProcessDidTerminate(const WebViewRef&) {}
};

// Overrides all ten methods. One added to the interface without an override here would still
// compile and leave foreign delegates with the C++ default; it needs a selector in the source file
// as well.
class WKNavigationDelegateForeignAdapter final : public WKNavigationDelegate, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  void decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<WKNavigationAction>&, ActionDecision) override;
  void decidePolicyForNavigationResponse(const WebViewRef&, const objc::Ref<WKNavigationResponse>&, ResponseDecision) override;
  void didStartProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) override;
  void didReceiveServerRedirectForProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) override;
  void didCommitNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) override;
  void didFinishNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&) override;
  void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&, const ErrorRef&) override;
  void didFailNavigation(const WebViewRef&, const objc::Ref<WKNavigation>&, const ErrorRef&) override;
  void didReceiveAuthenticationChallenge(const WebViewRef&, const objc::Ref<URLAuthenticationChallenge>&,
                                         ChallengeAnswer) override;
  void webContentProcessDidTerminate(const WebViewRef&) override;
};

}  // namespace ns
