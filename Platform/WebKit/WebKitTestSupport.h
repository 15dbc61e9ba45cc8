/*
 * Helps web view tests wait for asynchronous results on the main run loop. A test sets the
 * policies on a RecordingNavigationDelegate, starts a load and calls waitForEnd, then reads what
 * the delegate recorded; evaluate does the same kind of wait for one script. Both give up after
 * the patience limit, and since they run the main loop themselves, callbacks can arrive during the
 * wait.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/WebKit/WKWebView.h"

namespace webkittest {

using namespace std::chrono_literals;
// Upper limit for one wait; a wait whose condition comes true ends sooner.
inline constexpr auto patience = 20s;

// Records what a navigation delegate hears and answers with the policies it was given.
class RecordingNavigationDelegate final : public ns::WKNavigationDelegate {
 public:
  // The decision is given before the callback returns, so actionPolicy must be set before the
  // action arrives.
  void decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                       ActionDecision decide) override {
    actions.push_back(action);
    decide(actionPolicy);
  }
  void decidePolicyForNavigationResponse(const WebViewRef&, const objc::Ref<ns::WKNavigationResponse>& response,
                                         ResponseDecision decide) override {
    responses.push_back(response);
    decide(responsePolicy);
  }
  void didStartProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override { events.push_back("start"); }
  void didCommitNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override { events.push_back("commit"); }
  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>& navigation) override {
    events.push_back("finish");
    finished.push_back(navigation);
  }
  void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override {
    events.push_back("fail provisional");
    errors.push_back(error);
  }
  void didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override {
    events.push_back("fail");
    errors.push_back(error);
  }
  void didReceiveAuthenticationChallenge(const WebViewRef&, const objc::Ref<ns::URLAuthenticationChallenge>& challenge,
                                         ChallengeAnswer answer) override {
    challenges.push_back(challenge);
    answer(challengeDisposition, challengeCredential);
  }

  // The load ended one way or the other.
  bool ended() const { return !finished.empty() || !errors.empty(); }

  // A delegate left at its defaults lets loads go ahead and leaves challenges to the default
  // handling, with no credential.
  ns::WKNavigationAction::Policy actionPolicy = ns::WKNavigationAction::Policy::allow;
  ns::WKNavigationResponse::Policy responsePolicy = ns::WKNavigationResponse::Policy::allow;
  ns::URLAuthChallengeDisposition challengeDisposition = ns::URLAuthChallengeDisposition::performDefaultHandling;
  objc::Ref<ns::URLCredential> challengeCredential;
  std::vector<objc::Ref<ns::WKNavigationAction>> actions;
  std::vector<objc::Ref<ns::WKNavigationResponse>> responses;
  std::vector<objc::Ref<ns::URLAuthenticationChallenge>> challenges;
  std::vector<objc::Ref<ns::WKNavigation>> finished;
  std::vector<ns::ErrorRef> errors;
  // Callback names in order of arrival; policy decisions and challenges are not among them. A load
  // that succeeds reads start, commit, finish.
  std::vector<std::string> events;
};

struct ScriptOutcome {
  objc::Value value;
  ns::ErrorRef error;
};

// Evaluates a script and runs the main loop until its outcome arrives.
inline std::optional<ScriptOutcome> evaluate(ns::WKWebView& view, const std::string& script,
                                             const objc::Ref<ns::WKContentWorld>& world = ns::WKContentWorld::pageWorld()) {
  // The outcome may come after a time-out here, so it is kept apart from this frame.
  auto outcome = std::make_shared<std::optional<ScriptOutcome>>();
  view.evaluateJavaScript(script, nullptr, world, [outcome](objc::Value value, ns::ErrorRef error) {
    *outcome = ScriptOutcome{std::move(value), std::move(error)};
  });
  // An empty result means a time-out; a failure of the script itself arrives in the outcome's
  // error field instead.
  if (!ns::RunLoop::main().runUntil([&] { return outcome->has_value(); }, patience)) return std::nullopt;
  return *outcome;
}

// Loads through the delegate and waits for the load to end.
inline bool waitForEnd(const RecordingNavigationDelegate& delegate) {
  // The delegate never clears finished or errors, so once a load has ended the condition stays
  // true; a second wait on the same delegate needs both emptied first.
  return ns::RunLoop::main().runUntil([&] { return delegate.ended(); }, patience);
}

}  // namespace webkittest
