/*
 * Lets an object of the Objective-C runtime serve as a web view's navigation delegate. The
 * selector constants are shared by the protocol registration and the adapter's methods, so both
 * use the same spelling. Each adapter method forwards its arguments as one message to the foreign
 * object. The three that need an answer first wrap the typed C++ callback in one that takes raw
 * integers, and the answer travels back through it: integer, enum, then the original callback.
 */
#include "Platform/WebKit/WKNavigationDelegate.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
namespace {

// A selector has one colon per argument sent: this one takes the web view, the action and the
// handler, three in all. The count must match the objc::send call that uses it.
constexpr const char* decideAction = "webView:decidePolicyForNavigationAction:decisionHandler:";
constexpr const char* decideResponse = "webView:decidePolicyForNavigationResponse:decisionHandler:";
constexpr const char* didStart = "webView:didStartProvisionalNavigation:";
constexpr const char* didRedirect = "webView:didReceiveServerRedirectForProvisionalNavigation:";
constexpr const char* didCommit = "webView:didCommitNavigation:";
constexpr const char* didFinish = "webView:didFinishNavigation:";
constexpr const char* didFailProvisional = "webView:didFailProvisionalNavigation:withError:";
constexpr const char* didFail = "webView:didFailNavigation:withError:";
constexpr const char* didChallenge = "webView:didReceiveAuthenticationChallenge:completionHandler:";
constexpr const char* didTerminate = "webViewWebContentProcessDidTerminate:";

// Lists all ten selectors above; a new delegate method needs its constant added here as well.
const objc::ProtocolRegistration protocol{{
    .name = "WKNavigationDelegate",
    .selectors = {decideAction, decideResponse, didStart, didRedirect, didCommit, didFinish, didFailProvisional, didFail,
                  didChallenge, didTerminate},
}};
// Ties the protocol name to the adapter class, so the name has to match the one registered above.
const objc::AdapterRegistration<WKNavigationDelegate, WKNavigationDelegateForeignAdapter> adapter{"WKNavigationDelegate"};

}  // namespace

// Raw values from outside that name no policy cancel: a navigation is never allowed by mistake.
void WKNavigationDelegateForeignAdapter::decidePolicyForNavigationAction(const WebViewRef& webView,
                                                                         const objc::Ref<WKNavigationAction>& action,
                                                                         ActionDecision decide) {
  // The foreign side answers with a plain integer: 1 becomes allow, while 7 names no policy and
  // becomes cancel. The callback is moved into the closure, so it can still be called after this
  // method has returned.
  std::function<void(std::int64_t)> raw = [decide = std::move(decide)](std::int64_t policy) {
    decide(WKNavigationAction::policyFromRawValue(policy).value_or(WKNavigationAction::Policy::cancel));
  };
  objc::send(foreign().self(), decideAction, webView, action, std::move(raw));
}

void WKNavigationDelegateForeignAdapter::decidePolicyForNavigationResponse(const WebViewRef& webView,
                                                                           const objc::Ref<WKNavigationResponse>& response,
                                                                           ResponseDecision decide) {
  // Same conversion as for actions, but through the response's own Policy type: 2 becomes
  // download, 3 becomes cancel.
  std::function<void(std::int64_t)> raw = [decide = std::move(decide)](std::int64_t policy) {
    decide(WKNavigationResponse::policyFromRawValue(policy).value_or(WKNavigationResponse::Policy::cancel));
  };
  objc::send(foreign().self(), decideResponse, webView, response, std::move(raw));
}

void WKNavigationDelegateForeignAdapter::didStartProvisionalNavigation(const WebViewRef& webView,
                                                                       const objc::Ref<WKNavigation>& navigation) {
  objc::send(foreign().self(), didStart, webView, navigation);
}

void WKNavigationDelegateForeignAdapter::didReceiveServerRedirectForProvisionalNavigation(
    const WebViewRef& webView, const objc::Ref<WKNavigation>& navigation) {
  objc::send(foreign().self(), didRedirect, webView, navigation);
}

void WKNavigationDelegateForeignAdapter::didCommitNavigation(const WebViewRef& webView, const objc::Ref<WKNavigation>& navigation) {
  objc::send(foreign().self(), didCommit, webView, navigation);
}

void WKNavigationDelegateForeignAdapter::didFinishNavigation(const WebViewRef& webView, const objc::Ref<WKNavigation>& navigation) {
  objc::send(foreign().self(), didFinish, webView, navigation);
}

void WKNavigationDelegateForeignAdapter::didFailProvisionalNavigation(const WebViewRef& webView,
                                                                      const objc::Ref<WKNavigation>& navigation,
                                                                      const ErrorRef& error) {
  objc::send(foreign().self(), didFailProvisional, webView, navigation, error);
}

void WKNavigationDelegateForeignAdapter::didFailNavigation(const WebViewRef& webView, const objc::Ref<WKNavigation>& navigation,
                                                           const ErrorRef& error) {
  objc::send(foreign().self(), didFail, webView, navigation, error);
}

void WKNavigationDelegateForeignAdapter::didReceiveAuthenticationChallenge(
    const WebViewRef& webView, const objc::Ref<URLAuthenticationChallenge>& challenge, ChallengeAnswer answer) {
  // Carries two values back: the disposition as an integer, and the credential, which is handed on
  // unchanged. An unknown disposition cancels the challenge, unlike the base class, whose answer
  // is the default handling.
  std::function<void(std::int64_t, objc::Ref<URLCredential>)> raw =
      [answer = std::move(answer)](std::int64_t disposition, objc::Ref<URLCredential> credential) {
        answer(authChallengeDispositionFromRawValue(disposition).value_or(URLAuthChallengeDisposition::cancelAuthenticationChallenge),
               std::move(credential));
      };
  objc::send(foreign().self(), didChallenge, webView, challenge, std::move(raw));
}

void WKNavigationDelegateForeignAdapter::webContentProcessDidTerminate(const WebViewRef& webView) {
  // Sends the view alone, as the message concerns the view's content process and not one load.
  objc::send(foreign().self(), didTerminate, webView);
}

}  // namespace ns
