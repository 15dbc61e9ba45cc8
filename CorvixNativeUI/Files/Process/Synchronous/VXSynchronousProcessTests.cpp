/*
 * Starts real children through VXSynchronousProcess::startedProcess and checks the result each one
 * leaves. Most cases build a small shell script with shell(), adjust its configuration, run it and
 * compare exit code, time-out flag and streams. They cover failed starts, time limits, large
 * output, streams left uncaptured, the environment and runs in parallel. The last two tests go
 * through the runtime by class and selector name instead of C++ calls. They need the usual Unix
 * programs and, for one check, /proc.
 */
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace {

using objc::Ref;
using objc::Value;
using Configuration = VXSynchronousProcessConfiguration;

// The script is a single argument after -c, so the shell, and not the configuration, splits it
// into words.
Ref<Configuration> shell(const std::string& script) {
  auto configuration = Configuration::make(ns::URL::fileURLWithPath("/bin/sh"));
  configuration->setArguments(std::vector<std::string>{"-c", script});
  return configuration;
}

// The marker keeps a missing stream distinct from an empty one when a comparison fails.
std::string bytesOf(const std::optional<ns::Data>& data) {
  return data ? std::string(reinterpret_cast<const char*>(data->data()), data->size()) : "<none>";
}

TEST(VXSynchronousProcessTests, AChildThatCannotStartGivesOnlyTheStartError) {
  const auto withArguments = [](std::string path, std::vector<std::string> arguments) {
    auto configuration = Configuration::make(ns::URL::fileURLWithPath(path));
    configuration->setArguments(std::move(arguments));
    return configuration;
  };
  // A URL that is not a file URL has no program to start, even though its path looks like one.
  auto notFile = Configuration::make(ns::URL::withString("https://example.com/bin/true"));
  auto missingFolder = Configuration::make(ns::URL::fileURLWithPath("/bin/true"));
  missingFolder->setWorkingDirectoryURL(ns::URL::fileURLWithPath("/no/such/folder"));
  auto badVariable = Configuration::make(ns::URL::fileURLWithPath("/bin/true"));
  // In the usual NAME=value form this would become A=B=c, which reads back as A with the value
  // B=c, so such a name has to be refused.
  badVariable->setEnvironmentVariables(Configuration::Environment{{"A=B", "c"}});
  // Each case fails for a different reason: no such program, a file that is not executable, no
  // URL, a URL that is not a file, a missing working folder, a bad variable name and an argument
  // with a zero byte inside. The explicit length 3 keeps that byte; without it the argument would
  // be just "a".
  const Ref<Configuration> cases[] = {
      Configuration::make(ns::URL::fileURLWithPath("/no/such/program")),
      Configuration::make(ns::URL::fileURLWithPath("/etc/passwd")),
      Configuration::make(nullptr),
      notFile,
      missingFolder,
      badVariable,
      withArguments("/bin/true", {std::string("a\0b", 3)}),
  };
  for (const auto& configuration : cases) {
    bool called = false;
    const auto result = VXSynchronousProcess::startedProcess(configuration, [&](std::int32_t) { called = true; });
    ASSERT_NE(result->startError(), nullptr);
    EXPECT_FALSE(result->startError()->localizedDescription().empty());
    EXPECT_EQ(result->exitCode(), 0);
    EXPECT_FALSE(result->didRunIntoTimeout());
    EXPECT_FALSE(result->standardOut());
    EXPECT_FALSE(result->standardError());
    // The block reports a process identifier, and without a child there is none to report.
    EXPECT_FALSE(called);
  }
}

TEST(VXSynchronousProcessTests, ARunGivesTheRealStatusAndBothStreamsAsWritten) {
  std::int32_t started = 0;
  bool runningWhenTold = false;
  const auto result = VXSynchronousProcess::startedProcess(
      shell("printf 'out\\n'; printf '\\377' >&2; exit 3"), [&](std::int32_t pid) {
        started = pid;
        // An entry in /proc lasts until the process has been waited for, so the block must be
        // called before the child is reaped.
        runningWhenTold = std::filesystem::exists("/proc/" + std::to_string(pid));
      });
  EXPECT_EQ(result->startError(), nullptr);
  EXPECT_EQ(result->exitCode(), 3);
  EXPECT_FALSE(result->didRunIntoTimeout());
  EXPECT_GT(started, 0);
  EXPECT_TRUE(runningWhenTold);
  EXPECT_EQ(result->standardOutString(), "out\n");  // the final line break stays
  EXPECT_EQ(bytesOf(result->standardError()), "\xff");
  EXPECT_EQ(result->standardErrorString(), std::nullopt);  // not UTF-8

  // Also shows that the block may be left out.
  const auto silent = VXSynchronousProcess::startedProcess(Configuration::make(ns::URL::fileURLWithPath("/bin/true")));
  EXPECT_EQ(silent->exitCode(), 0);
  // Nothing was written, and empty output reads as no text rather than as an empty string.
  EXPECT_EQ(silent->standardOutString(), std::nullopt);
  EXPECT_EQ(silent->standardErrorString(), std::nullopt);
}

TEST(VXSynchronousProcessTests, TheTimeOutEndsAChildAndKeepsWhatItWrote) {
  // With exec the sleep takes over the shell's process, so the signal reaches the sleep itself and
  // leaves no grandchild behind.
  auto sleeper = shell("echo before; exec sleep 30");
  sleeper->setTimeout(0.2);
  const auto result = VXSynchronousProcess::startedProcess(sleeper);
  EXPECT_TRUE(result->didRunIntoTimeout());
  // For a child ended by a signal the exit code is the signal's number.
  EXPECT_EQ(result->exitCode(), SIGTERM);
  EXPECT_EQ(result->standardOutString(), "before\n");

  // An ignored signal stays ignored across exec, so SIGTERM has no effect on this sleep and only
  // SIGKILL can end it.
  auto stubborn = shell("trap '' TERM; echo ready; exec sleep 30");
  stubborn->setTimeout(0.2);
  const auto killed = VXSynchronousProcess::startedProcess(stubborn);
  EXPECT_TRUE(killed->didRunIntoTimeout());
  EXPECT_EQ(killed->exitCode(), SIGKILL);
  EXPECT_EQ(killed->standardOutString(), "ready\n");
}

TEST(VXSynchronousProcessTests, NoLimitWaitsForTheChildAndAHugeOneDoesNotOverflow) {
  // Zero, a negative number and NaN mean no limit; 1e300 and infinity are limits too large for an
  // ordinary clock value; 30 is a normal limit that is not reached.
  for (const double timeout : {0.0, -1.0, std::nan(""), 1e300, std::numeric_limits<double>::infinity(), 30.0}) {
    // The short sleep matters: a limit wrongly taken as already over would end the child before it
    // prints "done".
    auto configuration = shell("sleep 0.3; echo done");
    configuration->setTimeout(timeout);
    const auto result = VXSynchronousProcess::startedProcess(configuration);
    EXPECT_FALSE(result->didRunIntoTimeout()) << timeout;
    EXPECT_EQ(result->standardOutString(), "done\n") << timeout;
  }
}

TEST(VXSynchronousProcessTests, ABackgroundProcessHoldingThePipesDoesNotHoldTheCall) {
  // The background sleep inherits the write ends of both pipes, so end of file would not come for
  // thirty seconds after the shell has exited. The shell prints the sleep's process identifier
  // with $!.
  const auto result = VXSynchronousProcess::startedProcess(shell("sleep 30 & echo $!"));
  EXPECT_EQ(result->exitCode(), 0);
  const auto pid = result->standardOutString();
  // The identifier is needed to end the sleep, which outlives the run. std::stoi stops at the line
  // break after the digits.
  ASSERT_TRUE(pid);
  ::kill(std::stoi(*pid), SIGKILL);
}

TEST(VXSynchronousProcessTests, HundredsOfKilobytesOnStandardErrorWithStandardOutputOpen) {
  // Once without and once with a limit, since both ways of waiting have to keep reading.
  for (const double timeout : {0.0, 30.0}) {
    // 600000 bytes are far more than a pipe holds by default, so the child blocks in its write
    // until someone reads standard error. Reading standard output to its end first would deadlock,
    // because "done" comes only after that write.
    auto configuration = shell("head -c 600000 /dev/zero >&2; echo done");
    configuration->setTimeout(timeout);
    const auto result = VXSynchronousProcess::startedProcess(configuration);
    EXPECT_FALSE(result->didRunIntoTimeout());
    EXPECT_EQ(result->exitCode(), 0);
    ASSERT_TRUE(result->standardError());
    EXPECT_EQ(result->standardError()->size(), 600000u);
    EXPECT_EQ(result->standardOutString(), "done\n");
  }
}

TEST(VXSynchronousProcessTests, AStreamNotCapturedGoesToOurOwn) {
  auto configuration = shell("echo to-our-output; echo to-the-pipe >&2");
  configuration->setCaptureStandardOut(false);
  ::testing::internal::CaptureStdout();
  // The capture redirects the process's own standard output at the descriptor level, so it also
  // catches what a child writes to an inherited one.
  const auto result = VXSynchronousProcess::startedProcess(configuration);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to-our-output\n");
  EXPECT_FALSE(result->standardOut());
  EXPECT_EQ(result->standardOutString(), std::nullopt);
  EXPECT_EQ(result->standardErrorString(), "to-the-pipe\n");
}

TEST(VXSynchronousProcessTests, TheEnvironmentIsExactlyTheConfiguredOneOrOurs) {
  // Put into this process's environment to recognize it later in a child that inherits a copy.
  const ScopedEnvironmentVariable marker("CORVIX_SYNCHRONOUS_TEST", "inherited");
  auto configured = Configuration::make(ns::URL::fileURLWithPath("/usr/bin/env"));
  // An empty map is still a configured environment: env has nothing to print. Leaving the map
  // unset would copy ours instead.
  configured->setEnvironmentVariables(Configuration::Environment{});
  EXPECT_EQ(VXSynchronousProcess::startedProcess(configured)->standardOutString(), std::nullopt);
  configured->setEnvironmentVariables(Configuration::Environment{{"ONLY", "this one"}});
  EXPECT_EQ(VXSynchronousProcess::startedProcess(configured)->standardOutString(), "ONLY=this one\n");

  const auto inherited =
      VXSynchronousProcess::startedProcess(Configuration::make(ns::URL::fileURLWithPath("/usr/bin/env")));
  // The search is for one line only, as the rest of the inherited environment differs from machine
  // to machine.
  EXPECT_NE(inherited->standardOutString().value_or("").find("CORVIX_SYNCHRONOUS_TEST=inherited\n"), std::string::npos);

  auto folder = Configuration::make(ns::URL::fileURLWithPath("/bin/pwd"));
  folder->setWorkingDirectoryURL(ns::URL::fileURLWithPath("/usr"));
  EXPECT_EQ(VXSynchronousProcess::startedProcess(folder)->standardOutString(), "/usr\n");
}

TEST(VXSynchronousProcessTests, ConcurrentRunsShareNothing) {
  // Sized before the threads start, so each one writes its own element and the vector never
  // reallocates under them.
  std::vector<std::string> outputs(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < outputs.size(); ++i)
    threads.emplace_back([&, i] {
      auto configuration = Configuration::make(ns::URL::fileURLWithPath("/bin/echo"));
      configuration->setArguments(std::vector<std::string>{std::to_string(i)});
      outputs[i] = VXSynchronousProcess::startedProcess(configuration)->standardOutString().value_or("");
    });
  // Joining comes before reading; the outputs are complete only once every thread has ended.
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < outputs.size(); ++i) EXPECT_EQ(outputs[i], std::to_string(i) + "\n");
}

TEST(VXSynchronousProcessTests, TheRunIsReachableByClassNameAndSelector) {
  // The initializer is sent to the class itself here; the result further down is allocated first.
  const Value configuration = objc::send(objc::getClass("VXSynchronousProcessConfiguration"), "initWithExecutableURL:",
                                         ns::URL::fileURLWithPath("/bin/sh"));
  EXPECT_TRUE(objc::send<bool>(configuration, "captureStandardOut"));
  EXPECT_EQ(objc::send<double>(configuration, "timeout"), 0);
  // The script prints V from its environment, so "value" in the output shows that the arguments
  // and the variables both arrived.
  objc::send(configuration, "setArguments:", std::vector<std::string>{"-c", "echo \"$V\"; exit 4"});
  objc::send(configuration, "setEnvironmentVariables:", std::map<std::string, std::string>{{"V", "value"}});
  objc::send(configuration, "setTimeout:", 10.0);
  std::int32_t started = 0;
  const Value result = objc::send(objc::getClass("VXSynchronousProcess"),
                                  "startedProcessWithConfiguration:didStartWithProcessIdentifier:", configuration,
                                  std::function<void(std::int32_t)>([&](std::int32_t pid) { started = pid; }));
  EXPECT_GT(started, 0);
  // A null error and a missing string both come back through the runtime as nil.
  EXPECT_TRUE(objc::send(result, "startError").isNil());
  EXPECT_EQ(objc::send<std::int32_t>(result, "exitCode"), 4);
  EXPECT_FALSE(objc::send<bool>(result, "didRunIntoTimeout"));
  EXPECT_EQ(objc::send<std::string>(result, "standardOutString"), "value\n");
  EXPECT_TRUE(objc::send(result, "standardErrorString").isNil());

  // Uses the initializer without a start error. The empty Value is nil and has to arrive as a
  // stream without data.
  const Value made = objc::send(objc::send(objc::getClass("VXSynchronousProcessResult"), "alloc"),
                                "initWithExitCode:didRunIntoTimeout:standardOut:standardError:", 7, true,
                                ns::Data::fromString("text"), Value());
  EXPECT_EQ(objc::send<std::int32_t>(made, "exitCode"), 7);
  EXPECT_TRUE(objc::send<bool>(made, "didRunIntoTimeout"));
  EXPECT_EQ(objc::send<std::string>(made, "standardOutString"), "text");
  EXPECT_TRUE(objc::send(made, "standardError").isNil());
}

TEST(VXSynchronousProcessDeathTests, PlainInitStopsTheProgram) {
  // Each death check runs its statement in a child process and matches the message as a regular
  // expression, hence the escaped parentheses.
  for (const char* name : {"VXSynchronousProcessConfiguration", "VXSynchronousProcess", "VXSynchronousProcessResult"})
    EXPECT_DEATH(objc::send(objc::getClass(name), "init"), std::string(name) + ": init\\(\\) has not been implemented");
}

}  // namespace
