/*
 * Tests the runner against the real service and against a fake one that exits, crashes, stays
 * silent or answers badly. Each run must give exactly one outcome and leave no service process
 * behind, which is checked by counting this process's children in /proc. The services folder and
 * the reply limit are process-wide settings, so the fixture resets them after each test. Tests
 * that need the real service to run a script are skipped when no web engine is available.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewOutOfProcessJavaScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunnerErrors.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/IPC/XPCConnection.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitErrors.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace std::chrono_literals;
constexpr auto patience = 30s;

// Children of this process running the program of that name.
int childrenNamed(const std::string& name) {
  // Reads the stat file of each process, which starts like "412 (ScriptHost) S 400": number, name,
  // state, parent. With 400 as this process, that line counts as one.
  int count = 0;
  const auto self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes have no such file, and a process may end during the
    // walk; both are skipped.
    if (!std::getline(stat, line)) continue;
    // The name may itself contain parentheses or spaces, so it ends at the last closing one, and
    // the fields after it are split only from there.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    rest >> state >> parent;
    // Linux cuts the name to 15 characters, so "FakeScriptService" is matched as
    // "FakeScriptServi". A process in state Z has already ended and isn't counted.
    if (parent == self && state != "Z" && line.substr(open + 1, close - open - 1) == name.substr(0, 15)) ++count;
  }
  return count;
}

struct Outcome {
  std::optional<std::string> result;
  ns::ErrorRef error;
};

class VXWebViewOutOfProcessJavaScriptRunnerTests : public ::testing::Test {
 protected:
  void SetUp() override { ns::XPCConnection::setServicesFolder(std::filesystem::path(CORVIX_XPC_SERVICES)); }
  // Runs before the fixture's members are destroyed, so the setting is dropped before the
  // temporary folder it may point to.
  void TearDown() override {
    ns::XPCConnection::setServicesFolder(std::nullopt);
    ns::XPCConnection::setReplyLimit(std::nullopt);
  }

  void start(const std::string& script) {
    runner->run(script, nullptr, [this](std::optional<std::string> result, ns::ErrorRef error) {
      // Without a queue the completion runs on whichever thread the connection delivers from, so
      // the list is locked here and in each helper that reads it.
      std::lock_guard lock(mutex);
      outcomes.push_back({std::move(result), std::move(error)});
    });
  }
  std::size_t delivered() {
    std::lock_guard lock(mutex);
    return outcomes.size();
  }
  // Waits first for an outcome and then until no child of the given name is left. Only then are
  // the outcomes counted, so a second answer sent before the service ended would show up. Tests
  // with the fake service must pass its program name, or the second wait would look for the wrong
  // process.
  Outcome runToEnd(const std::string& script, const std::string& program = "ScriptHost") {
    {
      std::lock_guard lock(mutex);
      outcomes.clear();
    }
    start(script);
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() > 0; }, patience)) << script;
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return childrenNamed(program) == 0; }, patience)) << "reaped";
    std::lock_guard lock(mutex);
    EXPECT_EQ(outcomes.size(), 1u) << script;
    return outcomes.empty() ? Outcome{} : outcomes.front();
  }
  // A service of the right name whose program is the misbehaving fake.
  void useFakeService() {
    // The folder is called Fake.xpc, so it is the identifier in Info.plist, equal to the runner's
    // serviceName, that makes the connection pick it.
    const auto contents = services.path() / "Fake.xpc" / "Contents";
    std::filesystem::create_directories(contents / "MacOS");
    std::ofstream(contents / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                              "<key>CFBundleIdentifier</key><string>com.hollowvine.ScriptHost</string>"
                                              "<key>CFBundleExecutable</key><string>FakeScriptService</string></dict></plist>";
    // The link carries the name given as CFBundleExecutable, which is also the name the child
    // process is counted under.
    std::filesystem::create_symlink(CORVIX_FAKE_SCRIPT_SERVICE, contents / "MacOS" / "FakeScriptService");
    ns::XPCConnection::setServicesFolder(services.path());
  }

  objc::Ref<VXWebViewOutOfProcessJavaScriptRunner> runner = VXWebViewOutOfProcessJavaScriptRunner::make();
  TemporaryFolder services;
  std::mutex mutex;
  std::vector<Outcome> outcomes;
};

// An error code of 0 stands for success. Failures must keep the engine's domain and code on their
// way back from the other process.
TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, ValuesComeBackFromTheService) {
  CORVIX_REQUIRE_WEB_ENGINE();
  const struct {
    const char* script;
    std::optional<std::string> text;
    std::int64_t errorCode;
  } cases[] = {
      {"return 'hello'", "hello", 0},
      {"return null", std::nullopt, 0},
      {"return 42", "42", 0},
      {"return true", "1", 0},
      {"return [1, 'two words']", "(\n    1,\n    \"two words\"\n)", 0},
      {"return {a: 1}", "{\n    a = 1;\n}", 0},
      {"return await new Promise(resolve => setTimeout(() => resolve('later'), 20))", "later", 0},
      {"throw new Error('boom')", std::nullopt, std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred)},
      {"return Promise.reject(new Error('no'))", std::nullopt, std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred)},
      {"return (", std::nullopt, std::int64_t(ns::WKErrorCode::javaScriptExceptionOccurred)},
  };
  for (const auto& c : cases) {
    const auto outcome = runToEnd(c.script);
    EXPECT_EQ(outcome.result, c.text) << c.script;
    if (c.errorCode) {
      ASSERT_TRUE(outcome.error) << c.script;
      EXPECT_EQ(outcome.error->code(), c.errorCode) << c.script;
      EXPECT_EQ(outcome.error->domain(), "WKErrorDomain") << c.script;
    } else {
      EXPECT_FALSE(outcome.error) << c.script << ": " << outcome.error->localizedDescription();
    }
  }
}

TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, TwoRunsUseTwoProcessesAndLeaveNone) {
  CORVIX_REQUIRE_WEB_ENGINE();
  start("await new Promise(r => setTimeout(r, 1500)); return 'a'");
  start("await new Promise(r => setTimeout(r, 1500)); return 'b'");
  // Counted before the main loop has turned, so each process is started within run() itself. The
  // 1.5 second scripts keep both alive for the count.
  EXPECT_EQ(childrenNamed("ScriptHost"), 2);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered() == 2; }, patience));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return childrenNamed("ScriptHost") == 0; }, patience));
}

TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, AMissingServiceGivesOneError) {
  // The temporary folder is still empty here, so no service can be found. The connection reports
  // this as invalid, not as interrupted, which is the code for a service that was started and then
  // failed.
  ns::XPCConnection::setServicesFolder(services.path());
  const auto outcome = runToEnd("return 1");
  EXPECT_FALSE(outcome.result);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain(), "NSCocoaErrorDomain");
  EXPECT_EQ(outcome.error->code(), ns::XPCConnection::invalidCode);
}

// "twice" answers two times and only its first reply may get through. Each of the other modes ends
// in the interrupted error, whether the service dies, says nothing or sends something unusable.
TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, MisbehavingServicesGiveOneOutcomeAndAreReaped) {
  useFakeService();
  const struct {
    const char* mode;
    std::optional<std::string> result;
  } cases[] = {
      {"exit", std::nullopt},    {"crash", std::nullopt},   {"silent", std::nullopt},
      {"oversized", std::nullopt}, {"garbled", std::nullopt}, {"twice", "first"},
  };
  for (const auto& c : cases) {
    // Set before the run because the service process takes its environment from this one when it
    // starts.
    ScopedEnvironmentVariable mode("CORVIX_FAKE_SERVICE_MODE", c.mode);
    // Only the silent service has to be waited out; the others may start slowly on a loaded machine.
    ns::XPCConnection::setReplyLimit(std::string_view(c.mode) == "silent" ? std::optional(0.5) : std::nullopt);
    const auto outcome = runToEnd("return 1", "FakeScriptService");
    EXPECT_EQ(outcome.result, c.result) << c.mode;
    if (c.result) {
      EXPECT_FALSE(outcome.error) << c.mode;
    } else {
      ASSERT_TRUE(outcome.error) << c.mode;
      EXPECT_EQ(outcome.error->domain(), "NSCocoaErrorDomain") << c.mode;
      EXPECT_EQ(outcome.error->code(), ns::XPCConnection::interruptedCode) << c.mode;
    }
  }
}

// The main-thread refusal comes before any connection is made, so no child appears. That half
// needs no web engine and therefore stands before the requirement.
TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, SynchronousRuns) {
  const auto onMain = runner->synchronousRun("return 1", 5);
  ASSERT_FALSE(onMain);
  EXPECT_EQ(onMain.error(), VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError());
  EXPECT_EQ(childrenNamed("ScriptHost"), 0) << "nothing started";

  CORVIX_REQUIRE_WEB_ENGINE();
  std::optional<ns::Result<std::string>> answer;
  std::thread worker([&] { answer = runner->synchronousRun("return null", 20); });
  // The main loop is kept turning while the worker is blocked in its run; the join then makes the
  // answer complete before it is read.
  ns::RunLoop::main().runUntil([&] { return answer.has_value(); }, patience);
  worker.join();
  // The outer optional tells whether the worker answered at all, the inner result whether the run
  // succeeded; the message picks its text accordingly.
  ASSERT_TRUE(answer && *answer) << (answer ? (*answer).error()->localizedDescription() : "no answer");
  EXPECT_EQ(**answer, "");
}

TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, OversizedScriptsAreRefusedBeforeSending) {
  useFakeService();
  ScopedEnvironmentVariable mode("CORVIX_FAKE_SERVICE_MODE", "twice");
  // 17 shifted left by 20 is 17,825,792 characters. Had the script reached the fake service, the
  // result would be "first"; the invalid code shows that it was turned down on this side.
  const auto outcome = runToEnd("return '" + std::string(17u << 20, 'x') + "'", "FakeScriptService");
  EXPECT_FALSE(outcome.result);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), ns::XPCConnection::invalidCode);
}

TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, WithAQueueTheCompletionRunsThereNotOnTheReplyThread) {
  useFakeService();
  ScopedEnvironmentVariable mode("CORVIX_FAKE_SERVICE_MODE", "twice");
  auto queue = dispatch::Queue::make("held queue");
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<bool> completed{false};
  // Occupies the queue until the promise is fulfilled, so the completion has to line up behind it.
  // The wait gives up after 30 seconds, so a failed test can't block the queue for good.
  queue->async([released] { released.wait_for(std::chrono::seconds(30)); });
  runner->run("return 1", queue, [&](std::optional<std::string> result, ns::ErrorRef) {
    EXPECT_EQ(result, "first");
    completed = true;
  });
  // The reply has been handled once the service is gone; the held queue has not run the completion.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return childrenNamed("FakeScriptService") == 0; }, patience));
  // The connection is already closed while the completion still waits, so ending the service
  // doesn't depend on the caller's queue.
  EXPECT_FALSE(completed.load());
  release.set_value();
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return completed.load(); }, patience));
}

TEST_F(VXWebViewOutOfProcessJavaScriptRunnerTests, TheServicesOwnErrorsKeepItsDomain) {
  CORVIX_REQUIRE_WEB_ENGINE();
  // The service reads its script time limit from its own defaults.
  TemporaryFolder configuration;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the service starts and reads it.
  std::ofstream(configuration.path() / "com.hollowvine.ScriptHost.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
         "<key>VXJavaScriptRunnerScriptTimeLimit</key><real>0.3</real></dict></plist>";
  // Points the service at the folder above, where its 0.3 second limit replaces the default of 10.
  ScopedEnvironmentVariable home("XDG_CONFIG_HOME", configuration.path().c_str());
  const auto outcome = runToEnd("while (true) {}");
  EXPECT_FALSE(outcome.result);
  ASSERT_TRUE(outcome.error);
  // The error was made in the service and carries that process's domain, so it can't be the same
  // object as this process's timeoutError, and only the texts are compared.
  EXPECT_EQ(outcome.error->domain(), "com.hollowvine.ScriptHost");
  EXPECT_EQ(outcome.error->localizedDescription(), VXJavaScriptRunnerErrors::timeoutError()->localizedDescription());
}

}  // namespace
