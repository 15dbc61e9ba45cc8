/*
 * Checks the crash handler by letting child processes die. Each death test installs handlers in a
 * child, raises a signal or overflows the stack there, and the parent compares the way the child
 * ended and its standard error with what is expected. The callbacks therefore report by writing to
 * standard error. Some tests install through the runtime class and its selector, others call the
 * installer directly.
 */
#include "CorvixNativeApi/NativeUtils/FatalSignalHandlers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Platform/ObjC/Send.h"

namespace {

// Reports what it was given on standard error, with async-signal-safe calls only.
void say(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

// For SIGSEGV the pieces add up to "first callback, signal SEGV, frames of the test binary, whole
// lines", since the abbreviation comes without its "SIG".
void firstCallback(const char* backtrace, siginfo_t* information) {
  say("first callback, signal ");
  say(sigabbrev_np(information->si_signo));
  // Frames of this test binary are named after it.
  say(std::strstr(backtrace, "CorvixNativeApiTests") ? ", frames of the test binary" : ", no frames");
  say(backtrace[std::strlen(backtrace) - 1] == '\n' ? ", whole lines\n" : ", cut\n");
}

void secondCallback(const char*, siginfo_t*) { say("second callback\n"); }

// The selector takes the callback's address as a 64-bit integer; a null callback arrives as 0.
void installThroughTheRuntime(FatalSignalCallback callback) {
  objc::send(objc::getClass("HVNativeUtils"), "handleSignalsWithCallback:",
             static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(callback)));
}

// In the death test's child: no core file left behind.
void withoutCoreFiles() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// Whether the signal has its default action: a sanitizer's own handler (kept, as any other) would
// take the signal instead.
bool hasDefaultAction(int number) {
  struct sigaction action {};
  sigaction(number, nullptr, &action);
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

// Sets 1 << 20, that is 1,048,576 bytes. With at least 512 bytes a call, recurse can go no deeper
// than about 2,048 calls before the stack runs out.
void withSmallStack() {
  const rlimit small{1 << 20, 1 << 20};
  setrlimit(RLIMIT_STACK, &small);
}

class FatalSignalHandlersDeathTests : public ::testing::Test {
 protected:
  // In this style the child runs the test binary afresh up to the death test, instead of going on
  // from a fork of a process that may have threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FatalSignalHandlersDeathTests, TheCallbackGetsTheBacktraceThenTheSignalEndsTheProcess) {
  // Counts the signals really tested, so the test cannot pass with every one of them skipped.
  int tried = 0;
  for (const int number : fatalSignals()) {
    if (!hasDefaultAction(number)) continue;
    ++tried;
    EXPECT_EXIT(
        {
          withoutCoreFiles();
          installThroughTheRuntime(&firstCallback);
          raise(number);
        },
        ::testing::KilledBySignal(number),
        std::string("first callback, signal ") + sigabbrev_np(number) + ", frames of the test binary, whole lines")
        << sigabbrev_np(number);
  }
  EXPECT_GT(tried, 0);
}

TEST_F(FatalSignalHandlersDeathTests, ASecondInstallReplacesTheCallback) {
  if (!hasDefaultAction(SIGSEGV)) GTEST_SKIP() << "another handler serves SIGSEGV in this build";
  // The pattern is anchored at both ends, so any output of the first callback would make it fail.
  EXPECT_EXIT(
      {
        withoutCoreFiles();
        installFatalSignalHandlers(&firstCallback);
        installFatalSignalHandlers(&secondCallback);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "^second callback\n$");
}

// Deeper until the stack runs out (the compiler cannot tell that it never stops).
volatile bool deeper = true;
// The volatile buffer and the addition after the call keep each level's frame on the stack; as a
// plain tail call this could become a loop that never overflows.
int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (!deeper) return frame[0];
  return recurse(depth + 1) + frame[0];
}

TEST_F(FatalSignalHandlersDeathTests, AStackOverflowStillReachesTheCallback) {
  if (!hasDefaultAction(SIGSEGV)) GTEST_SKIP() << "another handler serves SIGSEGV in this build";
  // The overflowed stack has no room for a handler, so this passes only if the handler runs on the
  // alternate stack that the installer set up.
  EXPECT_EXIT(
      {
        withoutCoreFiles();
        withSmallStack();
        installFatalSignalHandlers(&firstCallback);
        recurse(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "first callback, signal SEGV");
}

TEST_F(FatalSignalHandlersDeathTests, ForeignHandlersAndHangupsAreLeftAlone) {
  // Exit code 7 can come only from the foreign handler. The SIGHUP message would break the
  // anchored pattern, so its absence is checked too.
  EXPECT_EXIT(
      {
        struct sigaction foreign {};
        foreign.sa_handler = [](int) { say("foreign handler\n"); _exit(7); };
        sigemptyset(&foreign.sa_mask);
        sigaction(SIGFPE, &foreign, nullptr);
        installFatalSignalHandlers(&firstCallback);
        struct sigaction hangup {};
        sigaction(SIGHUP, nullptr, &hangup);
        if (hangup.sa_handler != SIG_DFL || (hangup.sa_flags & SA_SIGINFO)) say("SIGHUP was taken\n");
        raise(SIGFPE);
      },
      ::testing::ExitedWithCode(7), "^foreign handler\n$");
}

TEST_F(FatalSignalHandlersDeathTests, WithoutACallbackTheSignalStillEndsTheProcess) {
  if (!hasDefaultAction(SIGILL)) GTEST_SKIP() << "another handler serves SIGILL in this build";
  // The empty pattern accepts any output; what counts is that SIGILL ends the child.
  EXPECT_EXIT(
      {
        withoutCoreFiles();
        installThroughTheRuntime(nullptr);
        raise(SIGILL);
      },
      ::testing::KilledBySignal(SIGILL), "");
}

}  // namespace
