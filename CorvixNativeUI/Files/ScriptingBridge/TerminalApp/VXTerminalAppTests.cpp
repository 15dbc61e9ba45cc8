#include "CorvixNativeUI/Files/ScriptingBridge/TerminalApp/VXTerminalApp.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <thread>

#include "CorvixNativeUI/Files/ScriptingBridge/TerminalApp/VXObjCTerminalApp.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ScriptingBridge/ScriptingSleep.h"
#include "Platform/ScriptingBridge/TmuxTerminal.h"
#include "testsupport/PrivateDesktopEnvironment.h"
#include "testsupport/PrivateXServer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/Waiting.h"

namespace {

using Entry = RecordingLogger::Entry;

TEST(VXTerminalAppTests, WithoutTmuxOrAnEmulatorThereIsNoTerminal) {
  PrivateDesktopEnvironment environment;
  PrivateXServer server;
  CORVIX_REQUIRE_PRIVATE_X_SERVER(server);
  // Only tmux on the path: no emulator. Then nothing at all.
  const auto tools = environment.path() / "tools";
  std::filesystem::create_directory(tools);
  gchar* tmux = g_find_program_in_path("tmux");
  if (tmux) std::filesystem::create_symlink(tmux, tools / "tmux");
  g_free(tmux);
  for (const auto& path : {tools.string(), std::string("/nonexistent")}) {
    ScopedEnvironmentVariable searchPath("PATH", path.c_str());
    EXPECT_FALSE(VXTerminalApp::canLoad()) << path;
    EXPECT_FALSE(objc::send<bool>(objc::getClass("VXObjCTerminalApp"), "canLoadTerminalApp"));
    EXPECT_TRUE(objc::send(objc::getClass("VXObjCTerminalApp"), "terminalApp").isNil());
    const auto logger = RecordingLogger::make();
    EXPECT_FALSE(VXTerminalApp::shared()->executeScript("true", logger));
    EXPECT_TRUE(logger->entries().empty());
  }
}

TEST(VXTerminalAppTests, WithoutAPrivateRuntimeFolderThereIsNoTerminal) {
  PrivateDesktopEnvironment environment;
  PrivateXServer server;
  CORVIX_REQUIRE_PRIVATE_X_SERVER(server);
  std::filesystem::create_directory(environment.runtimeFolder() / "corvix");
  std::filesystem::permissions(environment.runtimeFolder() / "corvix", std::filesystem::perms::all);
  EXPECT_FALSE(VXTerminalApp::canLoad());
}

// Runs scripts in a terminal on a private display. The sleep is replaced by one that records the
// pauses and waits them for real, so the shell gets its time to run the script.
class VXTerminalAppRunTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_PRIVATE_X_SERVER(server_);
    terminal_ = ns::TmuxTerminal::open();
    if (!terminal_) {
      if (corvixServicesRequired()) FAIL() << "no tmux or terminal emulator (run scripts/install-deps.sh)";
      GTEST_SKIP() << "no tmux or terminal emulator";
    }
    previous_ = ns::setScriptingSleep([this](double seconds) {
      sleeps_.push_back(seconds);
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    });
  }
  void TearDown() override {
    ns::setScriptingSleep(previous_);
    if (terminal_) terminal_->quit();
  }

  std::string scriptWriting(const std::string& name) const {
    return "sleep 1; echo ran > " + (environment_.path() / name).string();
  }
  std::string written(const std::string& name) const { return TemporaryFolder::contents(environment_.path() / name); }

  PrivateDesktopEnvironment environment_;
  PrivateXServer server_;
  objc::Ref<ns::TmuxTerminal> terminal_;
  std::vector<double> sleeps_;
  ns::ScriptingSleepFunction previous_;
};

TEST_F(VXTerminalAppRunTests, ATerminalTheRunStartedIsQuitAfterTheScriptHasEnded) {
  ASSERT_FALSE(terminal_->isRunning());
  const auto logger = RecordingLogger::make();
  EXPECT_TRUE(objc::send<bool>(VXTerminalApp::shared(), "executeScript:logger:", scriptWriting("first"), logger));
  EXPECT_EQ(written("first"), "ran\n");  // it waited while the script ran
  EXPECT_FALSE(terminal_->isRunning());

  std::vector<Entry> expected;
  for (const char* message :
       {"Activating Terminal.app", "Executing script in Terminal.app", "Waiting for Terminal.app",
        "Terminal.app tab is executing script, waiting for exit", "Terminal.app script has exited, closing tab or app"})
    expected.push_back({message, VXLogLevel::verbose, "Tasks Manager", ""});
  EXPECT_EQ(logger->entries(), expected);
  ASSERT_FALSE(sleeps_.empty());
  EXPECT_EQ(sleeps_.front(), VXTerminalApp::scriptedPause);
  EXPECT_GT(std::count(sleeps_.begin(), sleeps_.end(), VXTerminalApp::pollingInterval), 1);
}

TEST_F(VXTerminalAppRunTests, ARunningTerminalKeepsItsWindowsAndOnlyTheRunsTabCloses) {
  terminal_->activate();
  ASSERT_TRUE(terminal_->isRunning());
  const auto users = terminal_->windows();
  ASSERT_EQ(users.size(), 1u);
  // The window is shown: an emulator attaches to its session.
  EXPECT_TRUE(waitUntil([&] { return !terminal_->tmux({"list-clients"}).value_or("").empty(); }));
  // The user's window shows the same text: it is not the run's, so it stays.
  terminal_->doScript("# " + scriptWriting("second"), users.front());

  EXPECT_TRUE(VXTerminalApp::shared()->executeScript(scriptWriting("second"), nullptr));
  EXPECT_EQ(written("second"), "ran\n");
  ASSERT_TRUE(terminal_->isRunning());
  const auto after = terminal_->windows();
  ASSERT_EQ(after.size(), 1u);
  ASSERT_EQ(after.front()->tabs().size(), 1u);
  EXPECT_TRUE(after.front()->tabs().front()->isSameTab(*users.front()->tabs().front()));
}

TEST_F(VXTerminalAppRunTests, ARunInAWindowWithSeveralTabsClosesOnlyItsTab) {
  terminal_->activate();
  // The script opens a second tab in its own window (the shell knows its server and session).
  EXPECT_TRUE(VXTerminalApp::shared()->executeScript("tmux new-window -d; " + scriptWriting("third"), nullptr));
  EXPECT_EQ(written("third"), "ran\n");
  const auto windows = terminal_->windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->tabs().size(), 1u);
  EXPECT_EQ(windows[1]->tabs().size(), 1u);  // the script's second tab, in the run's window
}

}  // namespace
