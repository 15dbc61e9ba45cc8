/*
 * Launches real child processes from a temporary application bundle and looks them up by process
 * identifier, both directly and through the runtime. Each test writes the Info dictionary before
 * its lookups, as that decides which executable counts as the main one. The children are ended
 * explicitly at the end of each test.
 */
#include "Platform/AppKit/RunningApplication.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"

namespace ns {
namespace {

// An application bundle whose main executable is a copy of sleep, and one child running it.
class RunningApplicationTests : public ::testing::Test {
 protected:
  // Sleeper and Helper are the same program under two names, so only the file name can tell them
  // apart in a lookup.
  void SetUp() override {
    std::filesystem::create_directories(bundle.path() / "Contents/MacOS");
    std::filesystem::copy_file("/bin/sleep", bundle.path() / "Contents/MacOS/Sleeper");
    std::filesystem::copy_file("/bin/sleep", bundle.path() / "Contents/MacOS/Helper");
  }
  // The argument makes sleep run for 30 seconds, leaving time for the lookups. A failed launch is
  // recorded and gives nullptr.
  std::unique_ptr<Task> run(const std::string& name) {
    auto task = Task::launch({.executable = (bundle.path() / "Contents/MacOS" / name).string(), .arguments = {"30"}});
    EXPECT_TRUE(task);
    return task ? std::move(*task) : nullptr;
  }
  // Waits after the signal so that the child has exited before the test goes on.
  static void end(Task& task) {
    task.terminate();
    task.waitUntilExit();
  }

  TemporaryBundle bundle{"Sleeper.app"};
};

TEST_F(RunningApplicationTests, AProcessRunningItsBundlesMainExecutableIsTheApplication) {
  bundle.writeInfo({{"CFBundleExecutable", "<string>Sleeper</string>"},
                    {"CFBundleIdentifier", "<string>com.example.sleeper</string>"},
                    {"CFBundleName", "<string>Sleepy</string>"}});
  const auto sleeper = run("Sleeper");
  const auto helper = run("Helper");
  const auto application = RunningApplication::withProcessIdentifier(sleeper->processIdentifier());
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->processIdentifier(), sleeper->processIdentifier());
  EXPECT_EQ(application->bundleIdentifier(), "com.example.sleeper");
  EXPECT_EQ(application->localizedName(), "Sleepy");
  // The lookup starts from a link the kernel has already resolved, so the expected path has to be
  // free of symbolic links too.
  EXPECT_EQ(application->bundleURL()->path(), std::filesystem::canonical(bundle.path()).string());
  EXPECT_EQ(application->executableURL()->path(),
            (std::filesystem::canonical(bundle.path()) / "Contents/MacOS/Sleeper").string());

  // Makes the same lookup by class and selector name, which covers the registration as well as the
  // method.
  const objc::Value viaRuntime = objc::send(objc::getClass("NSRunningApplication"),
                                            "runningApplicationWithProcessIdentifier:", sleeper->processIdentifier());
  EXPECT_EQ(objc::send<std::string>(viaRuntime, "bundleIdentifier"), "com.example.sleeper");

  // Another program of the bundle, this test program, no process and non-identifiers: none.
  for (const pid_t pid : {helper->processIdentifier(), ::getpid(), 0, -1, 999'999'999})
    EXPECT_EQ(RunningApplication::withProcessIdentifier(pid), nullptr) << pid;
  end(*sleeper);
  end(*helper);
}

TEST_F(RunningApplicationTests, WithoutAMatchingMainExecutableThereIsNoApplication) {
  // The bundle is well formed but names another program, so the running Sleeper is not its main
  // executable.
  bundle.writeInfo({{"CFBundleExecutable", "<string>Other</string>"}});
  const auto sleeper = run("Sleeper");
  EXPECT_EQ(RunningApplication::withProcessIdentifier(sleeper->processIdentifier()), nullptr);
  // A value of the wrong type has to be treated like a missing name and not as an error.
  bundle.writeInfo({{"CFBundleExecutable", "<integer>1</integer>"}});
  EXPECT_EQ(RunningApplication::withProcessIdentifier(sleeper->processIdentifier()), nullptr);
  end(*sleeper);
}

}  // namespace
}  // namespace ns
