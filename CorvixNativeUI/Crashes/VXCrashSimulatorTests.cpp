/*
 * Drives the crash simulator through Objective-C messages. The managed way is checked in this
 * process, since it hands the message to a delegate and returns when the delegate does. The native
 * ways end the process, so they run in death-test children whose output or signal is checked.
 */
#include "CorvixNativeUI/Crashes/VXCrashSimulator.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXCrashSimulatorTests, TheManagedWayAsksTheDelegateAndDoesNothingWithoutOne) {
  const objc::Value cls(objc::getClass("VXCrashSimulator"));
  EXPECT_EQ(objc::send(cls, "shared").object()->get(), VXCrashSimulator::shared().get());
  const objc::Value simulator = objc::send(cls, "new");
  EXPECT_NE(simulator.object()->get(), VXCrashSimulator::shared().get());
  // With no delegate set the call must simply return; reaching the next statement is the check.
  objc::send(simulator, "simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:", "nobody hears this");

  std::vector<std::string> messages;
  const auto delegate = objc::ForeignObject::make({"VXCrashSimulatorDelegate"},
                                                  [&](objc::Selector selector, std::span<const objc::Value> args) {
                                                    EXPECT_EQ(selector.name(),
                                                              "simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:");
                                                    messages.push_back(objc::from<std::string>(args[0]));
                                                    return objc::Value();
                                                  });
  objc::send(simulator, "setDelegate:", delegate);
  objc::send(simulator, "simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:", "Test crash");
  EXPECT_EQ(messages, std::vector<std::string>{"Test crash"});
}

TEST(VXCrashSimulatorDeathTests, TheNativeWaysEndTheProcessAsACrash) {
  // The threadsafe style starts the test binary afresh for the child instead of only forking, so
  // threads running here cannot leave it with held locks.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value simulator = objc::send(objc::Value(objc::getClass("VXCrashSimulator")), "new");
  // The sink is set inside the statement, so only the child is changed and its log reaches stderr,
  // where the pattern is matched. The message must appear twice: in the system log line and once
  // more after it.
  EXPECT_DEATH(
      {
        ns::setSystemLogSink([](std::string_view line) {
          std::fprintf(stderr, "system log: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        objc::send(simulator, "simulateCrashUsingFatalErrorWithMessage:", "Simulated crash 42");
      },
      "system log: Fatal error: Simulated crash 42\n(.|\n)*Simulated crash 42");
  // EXPECT_EXIT pins the signal, where EXPECT_DEATH would accept other failing ends too.
  for (const char* way : {"simulateCrashByOverReleasing", "simulateCrashBySendingMessageToDeallocatedInstance"})
    EXPECT_EXIT(objc::send(simulator, way), ::testing::KilledBySignal(SIGSEGV), "") << way;
}

}  // namespace
