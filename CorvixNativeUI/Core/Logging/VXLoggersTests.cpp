/*
 * Sends messages to each logger and compares what reaches its medium: standard output, the system
 * log, or another logger. Most calls go through the runtime's selectors, which also covers the
 * conversion of raw level numbers and nil values. The adapter is tested with a native recorder and
 * with a foreign object, since it has to forward to both alike.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Logging/VXNSLogLogger.h"
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "CorvixNativeUI/Core/Logging/VXObjCLoggerAdapter.h"
#include "CorvixNativeUI/Core/Logging/VXPrintLogger.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"

namespace {

const objc::Selector logSelector("logWithMessage:level:category:details:");

// Captures standard output around the action alone, so the comparison covers the exact bytes
// printed, line end included.
std::string printed(const std::function<void()>& action) {
  ::testing::internal::CaptureStdout();
  action();
  return ::testing::internal::GetCapturedStdout();
}

TEST(VXPrintLoggerTests, WritesOneConsoleLinePerMessage) {
  const objc::Value logger = objc::send(objc::getClass("VXPrintLogger"), "new");
  EXPECT_TRUE(objc::send<bool>(logger, "useLogLevelSymbols"));
  EXPECT_EQ(printed([&] { objc::send(logger, logSelector, "M", 1, VXLogCategory::application(), ""); }),
            "=i= Information - Application - M\n");
  objc::send(logger, "setUseLogLevelSymbols:", false);
  EXPECT_EQ(printed([&] { objc::send(logger, logSelector, "M", 1, VXLogCategory::application(), ""); }),
            "Information - Application - M\n");
  // 42 is no level and is logged as Verbose. The symbols are still switched off from the step
  // before, so no "=o= " precedes it.
  EXPECT_EQ(printed([&] { objc::send(logger, logSelector, "odd", 42, VXLogCategory::task(), "d"); }),
            "Verbose - Task - odd - Details:\n d\n");
}

TEST(VXNSLogLoggerTests, WritesTheLineToTheSystemLogUnformatted) {
  std::vector<std::string> lines;
  // The sink keeps a reference to the local list, so it has to be taken out again before the test
  // returns.
  ns::setSystemLogSink([&](std::string_view line) { lines.emplace_back(line); });
  const auto logger = VXNSLogLogger::make();
  // "%d" and "%@" have no arguments here. They must arrive as written, which shows that the line
  // is passed on as text and not as a format.
  logger->log("%d and %@ stay", VXLogLevel::warning, VXLogCategory::file(), "");
  logger->setUseLogLevelSymbols(false);
  logger->log("plain", VXLogLevel::error, VXLogCategory::file(), "why");
  ns::setSystemLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"=!= Warning - File - %d and %@ stay", "Error - File - plain - Details:\n why"}));
}

TEST(VXNilLoggerTests, SharedInstanceIsOneAndDropsEverything) {
  EXPECT_EQ(VXNilLogger::shared(), VXNilLogger::shared());
  const objc::Value shared = objc::send(objc::getClass("VXNilLogger"), "shared");
  EXPECT_TRUE(objc::identical(shared, objc::Value(VXNilLogger::shared())));
  const objc::Value fresh = objc::send(objc::getClass("VXNilLogger"), "new");
  EXPECT_FALSE(objc::identical(shared, fresh));
  // A separate instance made by "new" drops messages just as the shared one does.
  EXPECT_EQ(printed([&] { objc::send(fresh, logSelector, "M", 3, VXLogCategory::file(), "D"); }), "");
  EXPECT_TRUE(objc::conformsToProtocol(fresh, "VXLogger"));
}

TEST(VXObjCLoggerAdapterTests, TidiesLevelCategoryAndDetailsBeforeForwarding) {
  const auto recorder = RecordingLogger::make();
  const objc::Value adapter = objc::send(objc::getClass("VXObjCLoggerAdapter"), "initWithLogger:", recorder);
  EXPECT_TRUE(objc::identical(objc::send(adapter, "logger"), objc::Value(recorder)));
  const objc::Selector logMessage("logMessage:level:category:details:");
  // Level 9 becomes Verbose, the nil category becomes Application and the nil details become empty
  // text.
  objc::send(adapter, logMessage, "a", 9, objc::Value(), objc::Value());
  // An empty category counts as none and also becomes Application; -1 is below the range and
  // becomes Verbose, while the details pass unchanged.
  objc::send(adapter, logMessage, "b", -1, "", "x");
  // Level 3 is valid, and a text outside the shared list is kept as a category of its own.
  objc::send(adapter, logMessage, "c", 3, "Custom", "y");
  using Entry = RecordingLogger::Entry;
  EXPECT_EQ(recorder->entries(), (std::vector<Entry>{{"a", VXLogLevel::verbose, "Application", ""},
                                                     {"b", VXLogLevel::verbose, "Application", "x"},
                                                     {"c", VXLogLevel::error, "Custom", "y"}}));
}

TEST(VXObjCLoggerAdapterTests, ForwardsToALoggerOfTheManagedProgram) {
  std::vector<std::string> received;
  // Writes the selector and its four arguments into one string, with brackets around the details
  // so that an empty text remains visible.
  const auto managed = objc::ForeignObject::make({"VXLogger"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    received.push_back(selector.name() + " " + objc::description(args[0]) + " " + objc::description(args[1]) + " " +
                       objc::description(args[2]) + " [" + objc::description(args[3]) + "]");
    // The log message returns nothing, so nil is a fitting reply.
    return objc::Value();
  });
  const objc::Value adapter = objc::send(objc::getClass("VXObjCLoggerAdapter"), "initWithLogger:", objc::Value(managed));
  objc::send(adapter, "logMessage:level:category:details:", "hello", 2, objc::Value(), objc::Value());
  // Level 2 crosses as its number, and the foreign logger receives the same defaults for category
  // and details as a native one.
  EXPECT_EQ(received, std::vector<std::string>{"logWithMessage:level:category:details: hello 2 Application []"});
}

TEST(VXObjCLoggerAdapterDeathTests, NeedsALogger) {
  EXPECT_DEATH(objc::send(objc::getClass("VXObjCLoggerAdapter"), "init"),
               "VXObjCLoggerAdapter: init\\(\\) has not been implemented");
}

}  // namespace
