/*
 * Starts real processes from a bundle whose executable is a copy of the shell, so the shell counts
 * as an application while the sleep it starts does not. The look-up is then asked about both, with
 * the shell either in the test's process group or leading its own, to tell the group step from the
 * parent step. Helper objects end the processes when a test leaves its scope. The last tests cover
 * the signals and the refused plain initializer.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/VXRunningApplication.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Process/RunningApplication/VXObjCRunningProcess.h"
#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"
#include "testsupport/Waiting.h"

extern char** environ;

namespace {

using objc::Ref;

// A child started the plain way, optionally leading a process group of its own; killed and reaped
// at the end.
class Child {
 public:
  Child(const std::string& program, std::vector<std::string> arguments, bool ownGroup) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
      // Group 0 asks for a new group named after the child's own identifier; the attribute has no
      // effect unless the flag below is set too.
      posix_spawnattr_setpgroup(&attributes, 0);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    }
    // The program becomes argv[0]. It is inserted before any pointer is taken, because the
    // insertion may move the strings that argv points into.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);
  }
  ~Child() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would kill and reap the same identifier a second time, when it may already belong to
  // another process.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

// The sleep that a process started, once it runs the sleep program; killed at the end.
class SleepingChildOf {
 public:
  explicit SleepingChildOf(pid_t parent) {
    // The shell needs time to fork, and its child shows the shell's program until it executes
    // sleep. Polling for the parent and the program name together avoids catching it too early.
    EXPECT_TRUE(waitUntil([&] {
      const auto processes = VXObjCRunningProcess::allRunningProcesses();
      for (const auto& process : processes.value_or(std::vector<Ref<VXObjCRunningProcess>>{}))
        if (process->parentPID() == parent && process->executable().value_or("").ends_with("/sleep")) {
          pid_ = process->PID();
          return true;
        }
      return false;
    }));
  }
  // Killing the shell would leave this sleep running for the rest of its 30 seconds. It is the
  // shell's child, not the test's, so it cannot be waited for here.
  ~SleepingChildOf() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  SleepingChildOf(const SleepingChildOf&) = delete;
  SleepingChildOf& operator=(const SleepingChildOf&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

class VXRunningApplicationTests : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(bundle.path() / "Contents/MacOS");
    std::filesystem::copy_file("/bin/sh", shell);
    bundle.writeInfo({{"CFBundleExecutable", "<string>Shell</string>"},
                      {"CFBundleIdentifier", "<string>com.example.shell</string>"}});
  }
  static Ref<VXRunningApplication> lookUp(pid_t pid, bool group, bool parent) {
    return VXRunningApplication::applicationWithProcessIdentifier(pid, group, parent);
  }
  static void expectFound(const Ref<VXRunningApplication>& found, pid_t application, bool group, bool parent) {
    // A failed assertion leaves this helper, not the calling test, which goes on with its next
    // line.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->application()->processIdentifier(), application);
    EXPECT_EQ(found->application()->bundleIdentifier(), "com.example.shell");
    EXPECT_EQ(found->isGroupApplication(), group);
    EXPECT_EQ(found->isParentApplication(), parent);
  }

  // Must be declared before the shell path, whose initializer reads the bundle's folder.
  TemporaryBundle bundle{"Shell.app"};
  const std::string shell = (bundle.path() / "Contents/MacOS/Shell").string();
};

TEST_F(VXRunningApplicationTests, AnApplicationIsFoundForItselfAndItsCommandLineChild) {
  // Running sleep in the background and waiting keeps the shell alive as its parent; given a lone
  // command, a shell may replace itself with it.
  const Child application(shell, {"-c", "sleep 30 & wait"}, false);
  const SleepingChildOf child(application.pid());
  ASSERT_GT(child.pid(), 0);
  // The process's own application wins under all four flag combinations, so neither fallback flag
  // is ever set.
  for (const bool group : {false, true})
    for (const bool parent : {false, true}) expectFound(lookUp(application.pid(), group, parent), application.pid(), false, false);

  expectFound(lookUp(child.pid(), false, true), application.pid(), false, true);
  EXPECT_EQ(lookUp(child.pid(), false, false), nullptr);
  EXPECT_EQ(lookUp(child.pid(), true, false), nullptr);  // its group is this test's, no application
  EXPECT_EQ(lookUp(::getpid(), true, true), nullptr);
  EXPECT_EQ(lookUp(0, true, true), nullptr);
  EXPECT_EQ(lookUp(999'999'999, true, true), nullptr);
}

TEST_F(VXRunningApplicationTests, TheGroupIsTriedBeforeTheParent) {
  // The shell leads its own group and the sleep inherits it, so the sleep's group and parent are
  // the same process. The flags alone then show which step found it.
  const Child application(shell, {"-c", "sleep 30 & wait"}, true);
  const SleepingChildOf child(application.pid());
  ASSERT_GT(child.pid(), 0);
  expectFound(lookUp(child.pid(), true, true), application.pid(), true, false);
  expectFound(lookUp(child.pid(), false, true), application.pid(), false, true);

  const Child leader("/bin/sleep", {"30"}, true);  // leads its own group: the group is itself
  EXPECT_EQ(lookUp(leader.pid(), true, false), nullptr);

  // The category adds this selector to the platform's class, yet the object that comes back must
  // be the framework's own.
  const objc::Value viaPlatformClass =
      objc::send(objc::getClass("NSRunningApplication"),
                 "applicationWithProcessIdentifier:allowFallbackToGroupApplication:allowFallbackToParentApplication:",
                 static_cast<std::int32_t>(child.pid()), true, true);
  EXPECT_STREQ(objc::classOf(viaPlatformClass)->name().c_str(), "VXRunningApplication");
  EXPECT_TRUE(objc::send<bool>(viaPlatformClass, "isGroupApplication"));
  EXPECT_EQ(objc::send<std::int32_t>(objc::send(viaPlatformClass, "application"), "processIdentifier"), application.pid());
}

// The last identifier in the refusal list, 999'999'999, passes the check for positive numbers and
// is refused by the system instead.
TEST(VXRunningApplicationKillTests, TheSignalFollowsForceAndOnlyASingleProcessIsSignalled) {
  for (const bool force : {false, true}) {
    auto task = ns::Task::launch({.executable = "/bin/sleep", .arguments = {"30"}});
    ASSERT_TRUE(task);
    EXPECT_TRUE(VXRunningApplication::killProcessWithIdentifier((*task)->processIdentifier(), force));
    (*task)->waitUntilExit();
    // A child ended by a signal reports that signal's number here, so the status tells which one
    // was sent: 9 with force, 15 without.
    EXPECT_EQ((*task)->terminationStatus(), force ? SIGKILL : SIGTERM);
  }
  // 0 and negative identifiers would reach whole groups, even this one.
  for (const std::int32_t pid : {0, -1, -static_cast<std::int32_t>(::getpgrp()), 999'999'999})
    EXPECT_FALSE(VXRunningApplication::killProcessWithIdentifier(pid, false)) << pid;
}

TEST(VXRunningApplicationDeathTests, PlainInitStopsTheProgram) {
  // The statement runs in a child process, so the test program survives; the pattern is matched
  // against what that child writes to its error output.
  EXPECT_DEATH(objc::send(objc::getClass("VXRunningApplication"), "init"),
               "VXRunningApplication: init\\(\\) has not been implemented");
}

}  // namespace
