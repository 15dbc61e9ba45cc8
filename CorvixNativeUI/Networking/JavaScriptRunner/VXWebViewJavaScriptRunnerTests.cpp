/*
 * Runs real scripts through the in-process runner and checks the value, error and thread of each
 * outcome. The fixture's completion appends to a list under a mutex, while the test body turns the
 * main run loop, without which the web view gets no work done. Blocking runs therefore go to a
 * worker thread while the main thread keeps the loop turning. The system version and the script
 * time limit are process-wide, so the fixture sets or resets them around each test.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewJavaScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunnerErrors.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitErrors.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace std::chrono_literals;
// An upper bound for loaded machines, not a delay: each wait for a condition ends as soon as the
// condition holds.
constexpr auto patience = 30s;

// What one completion received, and whether it was called on the main thread. A script without a
// value leaves both result and error empty.
struct Outcome {
  std::optional<std::string> result;
  ns::ErrorRef error;
  bool onMainThread = false;
};

// Fakes the system version for a scope and puts the former one back. Scopes nest: a test that sets
// 10.15 inside the fixture's 14.0 returns to 14.0 when its own scope ends.
struct ScopedSystemVersion {
  explicit ScopedSystemVersion(ns::OperatingSystemVersion version) : old(ns::ProcessInfo::processInfo().operatingSystemVersion()) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(version);
  }
  ~ScopedSystemVersion() { ns::ProcessInfo::processInfo().setOperatingSystemVersion(old); }
  ns::OperatingSystemVersion old;
};

// Runs scripts and collects every outcome they deliver.
class VXWebViewJavaScriptRunnerTests : public ::testing::Test {
 protected:
  void SetUp() override { CORVIX_REQUIRE_WEB_ENGINE(); }
  // The limit is static and would otherwise carry over into the next test.
  void TearDown() override { VXWebViewJavaScriptRunner::setScriptTimeLimit(std::nullopt); }

  // The completion captures the fixture, not the runner, so the runner may be released during a
  // run, but a test has to wait for its outcomes before it ends.
  void start(const std::string& script, const dispatch::QueueRef& queue = nullptr) {
    runner->run(script, queue, [this](std::optional<std::string> result, ns::ErrorRef error) {
      // With a queue the completion runs off the main thread while the test body polls
      // delivered(), hence the lock.
      std::lock_guard lock(mutex);
      outcomes.push_back({std::move(result), std::move(error), ns::Thread::isMainThread()});
    });
  }
  std::size_t delivered() {
    std::lock_guard lock(mutex);
    return outcomes.size();
  }
  // Must be called on the main thread, as it turns the main loop until the first outcome. It then
  // turns the loop for another 50 ms, so that a second delivery would be counted and fail the
  // test. If nothing arrives in time it returns an empty Outcome instead of reading from an empty
  // list.
  Outcome runToEnd(const std::string& script) {
    outcomes.clear();
    start(script);
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() > 0; }, patience)) << script;
    // Nothing further comes.
    ns::RunLoop::main().runUntil([] { return false; }, 50ms);
    EXPECT_EQ(delivered(), 1u) << script;
    return outcomes.empty() ? Outcome{} : outcomes.front();
  }
  // Runs on a background thread while the main loop serves the web view.
  template <class F>
  auto inBackground(F work) {
    // The optional lets the result type do without a default constructor and doubles as the signal
    // that the work is finished.
    std::optional<decltype(work())> answer;
    std::thread worker([&] { answer.emplace(work()); });
    // The worker blocks inside synchronousRun until the script has finished, and the script needs
    // the main thread. Joining straight away, without turning the loop, would leave both threads
    // waiting for each other.
    ns::RunLoop::main().runUntil([&] { return answer.has_value(); }, patience);
    worker.join();
    return std::move(*answer);
  }

  // Puts every test of the fixture on a supported version, whatever the host reports; without it a
  // run could end in the not-supported error.
  ScopedSystemVersion version{{14, 0, 0}};
  objc::Ref<VXWebViewJavaScriptRunner> runner = VXWebViewJavaScriptRunner::make();
  std::mutex mutex;
  std::vector<Outcome> outcomes;
};

// Each error is read twice, through the C++ accessor and by sending the selector to the class by
// name, and both must give the same object. The other tests rely on that when they compare a
// delivered error with the accessor's result.
TEST(VXJavaScriptRunnerErrorsTests, TextsDomainAndIdentity) {
  const struct {
    const ns::ErrorRef& (*read)();
    const char* selector;
    const char* text;
  } cases[] = {
      {&VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError, "notSupportedOnThisMacOSVersionError",
       "Not supported on this version of macOS."},
      {&VXJavaScriptRunnerErrors::timeoutError, "timeoutError", "A timeout has occurred while running a script."},
      {&VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError, "synchronousRunCalledOnMainThreadError",
       "VXJavaScriptRunner.synchronousRun may only be called from a background thread."},
  };
  for (const auto& c : cases) {
    const auto& error = c.read();
    EXPECT_EQ(error->localizedDescription(), c.text);
    EXPECT_EQ(error->domain(), vx_frameworkErrorDomain());
    EXPECT_EQ(error->code(), 0);
    EXPECT_EQ(c.read(), error) << "made once";
    const auto sent = objc::send<ns::ErrorRef>(objc::Value(objc::getClass("VXJavaScriptRunnerErrors")), c.selector);
    EXPECT_EQ(sent, error) << c.selector;
  }
}

// Text is the value's Foundation description: true is a number object and becomes "1", and
// containers take the property-list style with four spaces per level, so the 1 inside b is
// indented by eight. Strings inside a container are quoted when they hold a space, but a string
// returned by itself is not. Null, undefined and a bare return give neither text nor error.
TEST_F(VXWebViewJavaScriptRunnerTests, ValuesBecomeText) {
  const struct {
    const char* script;
    std::optional<std::string> text;
  } cases[] = {
      {"return 'hello'", "hello"},
      {"return null", std::nullopt},
      {"return", std::nullopt},
      {"return undefined", std::nullopt},
      {"return 42", "42"},
      {"return true", "1"},
      {"return [1, 'two words']", "(\n    1,\n    \"two words\"\n)"},
      {"return {a: 1, b: [true]}", "{\n    a = 1;\n    b = (\n        1\n    );\n}"},
      {"return await new Promise(resolve => setTimeout(() => resolve('later'), 20))", "later"},
      {"const a = await Promise.resolve(2); const b = await Promise.resolve(3); return a * b", "6"},
      {"document.body.textContent = atob('aGVsbG8='); return document.body.textContent", "hello"},
  };
  for (const auto& c : cases) {
    const auto outcome = runToEnd(c.script);
    EXPECT_EQ(outcome.result, c.text) << c.script;
    // The streamed message is evaluated only when the expectation fails, so the error is
    // dereferenced only when there is one.
    EXPECT_FALSE(outcome.error) << c.script << ": " << outcome.error->localizedDescription();
    EXPECT_TRUE(outcome.onMainThread) << c.script;
  }
}

// Thrown errors, rejected promises and syntax errors share one code. A value that can't be turned
// into a native object, such as a function, a symbol or an object that contains itself, has
// another, although the script itself ran to its end.
TEST_F(VXWebViewJavaScriptRunnerTests, FailuresAreTheEnginesErrors) {
  const struct {
    const char* script;
    std::int64_t code;
    const char* message;
  } cases[] = {
      {"throw new Error('boom')", std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred), "boom"},
      {"return Promise.reject(new Error('refused'))", std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred), "refused"},
      {"await Promise.reject(new Error('awaited'))", std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred), "awaited"},
      {"return (", std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred), ""},
      {"return () => 1", std::int64_t(ns::WKErrorCode::javaScriptResultTypeIsUnsupported), ""},
      {"return Symbol('s')", std::int64_t(ns::WKErrorCode::javaScriptResultTypeIsUnsupported), ""},
      {"const a = {}; a.self = a; return a", std::int64_t(ns::WKErrorCode::javaScriptResultTypeIsUnsupported), ""},
  };
  for (const auto& c : cases) {
    const auto outcome = runToEnd(c.script);
    EXPECT_FALSE(outcome.result) << c.script;
    ASSERT_TRUE(outcome.error) << c.script;
    EXPECT_EQ(outcome.error->code(), c.code) << c.script << ": " << outcome.error->localizedDescription();
    const auto message = outcome.error->userInfo().find("WKJavaScriptExceptionMessage");
    // An empty expected message means that only the code is checked. Otherwise the entry must
    // exist before it is dereferenced, and the text need only contain the message.
    if (*c.message) {
      ASSERT_NE(message, outcome.error->userInfo().end()) << c.script;
      EXPECT_NE(objc::description(message->second).find(c.message), std::string::npos) << c.script;
    }
  }
}

// Covers a completion sent to a caller's queue, and the refusal on an old system, which takes a
// different path from a normal run.
TEST_F(VXWebViewJavaScriptRunnerTests, CompletionQueueAndOldSystems) {
  auto queue = dispatch::Queue::make("runner tests");
  start("return 'queued'", queue);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() > 0; }, patience));
  EXPECT_EQ(outcomes[0].result, "queued");
  EXPECT_FALSE(outcomes[0].onMainThread);

  // Hides the fixture's 14.0 until the end of the test. The runner made earlier is used again, so
  // the version is checked on each run and not just at construction.
  ScopedSystemVersion old({10, 15, 0});
  EXPECT_FALSE(objc::send<bool>(objc::Value(objc::getClass("VXWebViewJavaScriptRunner")), "isSupported"));
  outcomes.clear();
  start("return 1");
  // No loop has turned since start(), so the refusal must have been delivered from within run()
  // itself.
  ASSERT_EQ(delivered(), 1u) << "delivered before the run returned";
  EXPECT_EQ(outcomes[0].error, VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError());
  EXPECT_FALSE(outcomes[0].result);
}

// Checks which error wins when several could apply: the main-thread check, the system version, the
// deadline and the script's own failure.
TEST_F(VXWebViewJavaScriptRunnerTests, SynchronousRuns) {
  const auto onMain = runner->synchronousRun("return 1", 5);
  ASSERT_FALSE(onMain);
  EXPECT_EQ(onMain.error(), VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError());

  EXPECT_EQ(inBackground([&] { return runner->synchronousRun("return 'sync'", 20); }).value_or("failed"), "sync");
  // A synchronous result has no way to say "no value", so null becomes an empty string. The
  // fallback "failed" keeps that apart from an error.
  EXPECT_EQ(inBackground([&] { return runner->synchronousRun("return null", 20); }).value_or("failed"), "");
  const auto thrown = inBackground([&] { return runner->synchronousRun("throw new Error('x')", 20); });
  ASSERT_FALSE(thrown);
  EXPECT_EQ(thrown.error()->code(), std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred));

  // Zero, negative and not-a-number timeouts all count as already expired, even for a script that
  // would finish at once.
  for (const double timeout : {0.0, -1.0, std::nan("")}) {
    const auto late = inBackground([&] { return runner->synchronousRun("return 1", timeout); });
    ASSERT_FALSE(late) << timeout;
    EXPECT_EQ(late.error(), VXJavaScriptRunnerErrors::timeoutError()) << timeout;
  }
  // A run that fails after the deadline still ends in the time-out.
  const auto slowFailure =
      inBackground([&] { return runner->synchronousRun("await new Promise(r => setTimeout(r, 300)); throw new Error('late')", 0.05); });
  // The deadline passes at 50 ms and the script throws at 300 ms, so the caller gets the time-out
  // and not the exception.
  ASSERT_FALSE(slowFailure);
  EXPECT_EQ(slowFailure.error(), VXJavaScriptRunnerErrors::timeoutError());

  ScopedSystemVersion old({10, 15, 0});
  // With the same timeout of 0 that gave a time-out above, the unsupported version is reported
  // instead, so that check comes before the deadline.
  const auto unsupported = inBackground([&] { return runner->synchronousRun("return 1", 0); });
  ASSERT_FALSE(unsupported);
  EXPECT_EQ(unsupported.error(), VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError());
}

// An endless loop never yields, so the run can end only by the limit stopping its web process.
TEST_F(VXWebViewJavaScriptRunnerTests, BusyScriptEndsAtTheTimeLimit) {
  VXWebViewJavaScriptRunner::setScriptTimeLimit(0.5);
  bool ticked = false;
  // Due at 100 ms, well inside the limit of 500 ms, so it falls while the script is still looping.
  dispatch::Queue::main().asyncAfter(100ms, [&] { ticked = true; });
  const auto busy = runToEnd("while (true) {}");
  EXPECT_TRUE(ticked) << "the main loop went on";
  EXPECT_EQ(busy.error, VXJavaScriptRunnerErrors::timeoutError());
  EXPECT_FALSE(busy.result);
  // The next run starts a fresh web process, which a loaded machine may take longer than the short
  // limit to do.
  VXWebViewJavaScriptRunner::setScriptTimeLimit(std::nullopt);
  EXPECT_EQ(runToEnd("return 'next'").result, "next");
}

// The accessory text field of an alert window.
objc::Ref<ns::TextField> accessoryField(const objc::Ref<ns::View>& view) {
  // Searches depth first and returns the first text field that is 230 wide. The width sets it
  // apart from the alert's other text fields; those are passed over, though their subviews are
  // still searched. Returns null if there is none.
  for (const auto& sub : view->subviews()) {
    if (auto field = std::dynamic_pointer_cast<ns::TextField>(sub); field && field->frame().size.width == 230) return field;
    if (auto found = accessoryField(sub)) return found;
  }
  return nullptr;
}

// Button 0 accepts and button 1 cancels. Accepting a prompt returns the field's text, which is the
// script's default unless something was typed; cancelling returns null even after typing. The JSON
// case shows that an emptied field gives an empty string and not null.
TEST_F(VXWebViewJavaScriptRunnerTests, PanelsAnswerTheScript) {
  UserDriver driver(patience.count());
  const struct {
    const char* script;
    std::size_t button;
    std::optional<std::string> typed;
    const char* expected;
  } cases[] = {
      {"alert('hi'); return 'after'", 0, std::nullopt, "after"},
      {"return String(confirm('sure?'))", 0, std::nullopt, "true"},
      {"return String(confirm('sure?'))", 1, std::nullopt, "false"},
      {"return String(prompt('name?', 'start'))", 0, std::nullopt, "start"},
      {"return String(prompt('name?', 'start'))", 0, "typed", "typed"},
      {"return JSON.stringify(prompt('name?', 'start'))", 0, "", "\"\""},
      {"return String(prompt('name?', 'start'))", 1, "typed", "null"},
  };
  for (const auto& c : cases) {
    std::string message;
    // Set up before each run, because the script stands still in its panel until a button is
    // pressed, and runToEnd would otherwise wait in vain.
    driver.whenModal([&](const objc::Ref<ns::Window>& window) {
      if (c.typed) {
        auto field = accessoryField(window->contentView());
        ASSERT_TRUE(field) << c.script;
        field->setStringValue(*c.typed);
      }
      driver.pressAlertButton(window, c.button);
    });
    EXPECT_EQ(runToEnd(c.script).result, c.expected) << c.script << " button " << c.button;
  }
}

// With the setting on, the application turns into an active accessory while the panel is up and
// afterwards goes back to its former policy, inactive. With it off, neither changes.
TEST_F(VXWebViewJavaScriptRunnerTests, ActivationAroundPanels) {
  UserDriver driver(patience.count());
  auto& application = *ns::Application::shared();
  for (const bool needsActivation : {false, true}) {
    // Both passes start as a regular, inactive application, so the second doesn't depend on what
    // the first left behind.
    application.setActivationPolicy(ns::Application::ActivationPolicy::regular);
    application.deactivate();
    std::optional<ns::Application::ActivationPolicy> policyDuringPanel;
    bool activeDuringPanel = false;
    driver.whenModal([&](const objc::Ref<ns::Window>& window) {
      // Read before the button is pressed, since pressing it closes the panel and lets the former
      // state return.
      policyDuringPanel = application.activationPolicy();
      activeDuringPanel = application.isActive();
      driver.pressAlertButton(window, 0);
    });
    runner->setNeedsAppActivationToPresentUI(needsActivation);
    outcomes.clear();
    start("alert('look'); return 'seen'");
    // A change while the run is in flight leaves it alone.
    runner->setNeedsAppActivationToPresentUI(!needsActivation);
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() > 0; }, patience));
    EXPECT_EQ(outcomes[0].result, "seen");
    EXPECT_EQ(policyDuringPanel, needsActivation ? ns::Application::ActivationPolicy::accessory
                                                 : ns::Application::ActivationPolicy::regular);
    EXPECT_EQ(activeDuringPanel, needsActivation);
    EXPECT_EQ(application.activationPolicy(), ns::Application::ActivationPolicy::regular) << "restored";
    EXPECT_FALSE(application.isActive());
  }
}

// Both runs are in flight at once, each in its own web view. The slow one starts first but waits 3
// seconds, so the outcomes arrive in the reverse of the starting order.
TEST_F(VXWebViewJavaScriptRunnerTests, TwoRunsCompleteInTheOrderTheyFinish) {
  // Long enough for the second web view to start on a loaded machine.
  start("await new Promise(r => setTimeout(r, 3000)); return 'slow'");
  start("return 'fast'");
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() == 2; }, patience));
  EXPECT_EQ(outcomes[0].result, "fast");
  EXPECT_EQ(outcomes[1].result, "slow");
}

TEST_F(VXWebViewJavaScriptRunnerTests, ARunOutlivesItsRunner) {
  start("await new Promise(r => setTimeout(r, 50)); return 'done'");
  // The fixture holds the only lasting reference, so if the weak pointer still had an owner after
  // the reset, the pending run would be keeping its runner alive.
  std::weak_ptr<VXWebViewJavaScriptRunner> weak = runner;
  runner.reset();
  EXPECT_TRUE(weak.expired());
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() > 0; }, patience));
  EXPECT_EQ(outcomes[0].result, "done");
}

// Each message is sent in a death-test child process, so the abort leaves the test program
// running. The expected text is a regular expression, which is why the parentheses are escaped.
TEST(VXJavaScriptWebViewDeathTests, TheInheritedInitializersStopTheProgram) {
  const objc::Value webView(&objc::requireClass("VXWebViewJavaScriptRunner.VXJavaScriptWebView"));
  EXPECT_DEATH(objc::send(webView, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(webView, "initWithFrame:configuration:", objc::Array{0, 0, 1, 1}, objc::Value()),
               "has not been implemented");
}

}  // namespace
