/*
 * Runs a script in a fresh web view on the main queue and delivers one result or error. run()
 * reads its settings on the calling thread, then builds a Run there, starts its time limit and
 * loads a blank page; when that page has finished, evaluate() executes the script. A result, a
 * failure or the time limit all end in finish(), where the first to arrive wins and the view is
 * released. The time limit comes from an override, then the user defaults, then a built-in value.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewJavaScriptRunner.h"

#include <chrono>
#include <mutex>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunnerErrors.h"
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptWebView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/JavaScriptResultText.h"

namespace {

using R = VXWebViewJavaScriptRunner;
using Clock = std::chrono::steady_clock;

// With a queue the completion is called asynchronously there; without one it runs at once on the
// current thread. An empty completion is skipped.
void deliver(const dispatch::QueueRef& queue, const VXJavaScriptRunner::Completion& completion, std::optional<std::string> result,
             ns::ErrorRef error) {
  if (!completion) return;
  if (queue)
    queue->async([completion, result = std::move(result), error = std::move(error)] { completion(result, error); });
  else
    completion(std::move(result), std::move(error));
}

// One run on the main thread, from its web view's creation to its one delivery. Its time limit
// counts while the script works and stops while a panel waits for the user.
struct Run : std::enable_shared_from_this<Run> {
  objc::Ref<VXJavaScriptWebView> webView;
  dispatch::QueueRef queue;
  VXJavaScriptRunner::Completion completion;
  bool delivered = false;
  // The time still allowed, reduced each time the counting stops.
  Clock::duration remaining{};
  Clock::time_point countingSince{};
  // Marks which timer is current. Starting sets it to 1, a panel opening makes it 2 and its
  // closing 3, so the first timer wakes with 1, finds 3 and does nothing.
  std::uint64_t countdown = 0;

  void finish(std::optional<std::string> result, ns::ErrorRef error) {
    if (delivered) return;
    delivered = true;
    // Makes any pending timer stale.
    ++countdown;
    if (webView) {
      // Detached before the delivery, so stopping the load can't report back into a finished run.
      webView->setUIDelegate(nullptr);
      webView->setNavigationDelegate(nullptr);
      webView->stopLoading();
    }
    deliver(queue, completion, std::move(result), std::move(error));
    completion = nullptr;
    // Releasing the view also releases the callbacks it holds, which breaks the cycle between the
    // run and its view.
    webView = nullptr;
  }

  void startCounting() {
    countingSince = Clock::now();
    const auto mine = ++countdown;
    // A timer can't be cancelled, so it holds the run until it fires, though a finished run has
    // already let its view go.
    dispatch::Queue::main().asyncAfter(remaining, [run = shared_from_this(), mine] {
      if (run->countdown == mine) run->expire();
    });
  }

  void stopCounting() {
    ++countdown;
    // With 10 s left and 4 s counted, 6 s remain; with 13 s counted, min takes off just 10, so the
    // rest never goes below zero.
    remaining -= std::min(remaining, Clock::now() - countingSince);
  }

  void expire() {
    if (delivered) return;
    // The time-out is the outcome: settle it before the ended process reports its own error.
    const auto view = webView;
    finish(std::nullopt, VXJavaScriptRunnerErrors::timeoutError());
    // Only ending its process frees a page stuck in a script.
    if (view) view->terminateWebContentProcess();
  }

  void evaluate(const std::string& script) {
    if (!webView) return;
    // The text runs as the body of an async function, so a script hands back a value with return,
    // and a promise it returns is awaited first. The client world keeps its variables apart from
    // the page's own.
    webView->callAsyncJavaScript(script, {}, nullptr, ns::WKContentWorld::defaultClientWorld(),
                                 [run = shared_from_this()](objc::Value value, ns::ErrorRef error) {
                                   if (error) return run->finish(std::nullopt, std::move(error));
                                   run->finish(ns::javaScriptResultText(value), nullptr);
                                 });
  }
};

}  // namespace

VX_CLASS(VXWebViewJavaScriptRunner,
         .protocols = {"VXJavaScriptRunner"},
         .instanceMethods =
             {
                 {"runScript:completionQueue:completion:", &R::run},
                 {"synchronousRunScript:timeout:error:", &R::synchronousRun},
                 {"needsAppActivationToPresentUI", &R::needsAppActivationToPresentUI},
                 {"setNeedsAppActivationToPresentUI:", &R::setNeedsAppActivationToPresentUI},
             },
         .classMethods = {{"isSupported", &R::isSupported}});

namespace {
std::mutex limitMutex;
std::optional<double> limitOverride;
}  // namespace

void VXWebViewJavaScriptRunner::setScriptTimeLimit(std::optional<double> seconds) {
  std::lock_guard lock(limitMutex);
  limitOverride = seconds;
}

double VXWebViewJavaScriptRunner::scriptTimeLimit() {
  {
    std::lock_guard lock(limitMutex);
    // An override of zero or less counts as none.
    if (limitOverride && *limitOverride > 0) return *limitOverride;
  }
  const double limit = ns::UserDefaults::standardUserDefaults()->doubleForKey(scriptTimeLimitKey);
  // A missing key reads as 0 and so gives the default, as does a negative setting.
  return limit > 0 ? limit : defaultScriptTimeLimit;
}

void VXWebViewJavaScriptRunner::run(const std::string& script, const dispatch::QueueRef& completionQueue, Completion completion) {
  if (!isSupported())
    return deliver(completionQueue, completion, std::nullopt, VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError());
  // Both settings are read before the hop to the main queue, so changing them after the call does
  // not touch this run.
  const bool needsActivation = needsAppActivationToPresentUI();
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(scriptTimeLimit()));
  dispatch::Queue::main().async([script, needsActivation, limit, completionQueue, completion = std::move(completion)] {
    auto run = std::make_shared<Run>();
    run->queue = completionQueue;
    run->completion = completion;
    run->remaining = limit;
    run->webView = VXJavaScriptWebView::make(needsActivation);
    std::weak_ptr<Run> weak = run;
    // This callback and the next hold the run strongly. Nothing else but timers and the evaluation
    // keeps it alive once this block returns.
    run->webView->didFinishInitialNavigation = [run, script] { run->evaluate(script); };
    run->webView->didFailInitialNavigation = [run](ns::ErrorRef error) { run->finish(std::nullopt, std::move(error)); };
    run->webView->panelShown = [weak](bool shown) {
      // A panel that closes after the run was delivered must not start a new timer.
      if (const auto held = weak.lock(); held && !held->delivered) shown ? held->stopCounting() : held->startCounting();
    };
    // Started before the blank page loads, so a page that never finishes is caught by the limit
    // too.
    run->startCounting();
    run->webView->loadRequest(
        ns::URLRequest::make(VXJavaScriptWebView::aboutBlankURL(), ns::URLRequest::CachePolicy::useProtocolCachePolicy, 60));
  });
}
