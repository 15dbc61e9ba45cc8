/*
 * Drives the crash report window as the managed program and a user would: it is created and given
 * its delegate by selector, its sheets are answered by button title, and its uploads go to a local
 * HTTP responder. The fixture records what comes out: sheet texts in sheets_, delegate messages in
 * outcomes_ and log lines in logger_. Tests install the sheet answers before pressing Report, then
 * let the driver run the main loop until a recorded result appears. The last test needs no window
 * and checks only how creation through the bridge fails.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportWindowController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"

#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RawHTTPResponder.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

// A crash log with a fixed time stamp (or none) and no file.
class WindowTestsCrashLog final : public objc::Object, public VXCrashLog {
 public:
  // Passing nullopt stands for a log of unknown time, which makes the window record the time of
  // the call instead.
  explicit WindowTestsCrashLog(std::optional<ns::Date> timestamp) : timestamp_(timestamp) {}
  OBJC_OBJECT
  std::optional<ns::Date> timestamp() const override { return timestamp_; }
  std::optional<std::string> logFilePath() const override { return std::nullopt; }
  // Without a name the window's opening log line shows empty quotes, as the first test expects.
  std::optional<std::string> logFileName() const override { return std::nullopt; }
  std::optional<std::string> logContent() override { return std::nullopt; }
  bool isDeletable() const override { return false; }
  bool deleteWithError(ns::ErrorRef&) override { return false; }

 private:
  std::optional<ns::Date> timestamp_;
};

// Registers the class as adopting VXCrashLog, so an instance can cross the bridge as the crash log
// argument.
OBJC_CLASS(WindowTestsCrashLog, "VXCrashReportWindowControllerTestsCrashLog", .protocols = {"VXCrashLog"});

namespace {

using C = VXCrashReportWindowController;
// The body decides the result, not the status alone: "ok" is accepted, while "nope" under the same
// 200 status is an error in the failed upload test. Content-Length has to match the body, here 2.
const std::string okReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
// Fixed, so the date handed to the delegate can be compared exactly.
const ns::Date crashed = ns::Date::fromUnixTime(1797627903);
// The form starts with this text, and it is also what gets sent as the comment when the user types
// nothing.
const char* instruction = "Please enter a brief description of the actions which caused the crash.";

// Every text the window shows, labels and buttons alike, in view order.
void collectTexts(const objc::Ref<ns::View>& view, std::vector<std::string>& texts) {
  // A view's own text comes before those of its children, so the order follows the view tree from
  // the top down.
  if (const auto field = std::dynamic_pointer_cast<ns::TextField>(view)) texts.push_back(field->stringValue());
  if (const auto control = std::dynamic_pointer_cast<ns::Button>(view)) texts.push_back(control->cell()->title());
  for (const auto& child : view->subviews()) collectTexts(child, texts);
}

// Ends each text with a bar, so a search for "Warning|" needs a text that ends there: the texts
// "Warning" and "OK" give "Warning|OK|".
std::string textsOf(const objc::Ref<ns::Window>& window) {
  std::vector<std::string> texts;
  collectTexts(window->contentView(), texts);
  std::string joined;
  for (const auto& text : texts) joined += text + "|";
  return joined;
}

// One message to the delegate, with the state of the window at that moment; date stays empty for a
// cancellation, which carries none.
struct Outcome {
  std::string what;  // "sent" or "cancelled"
  std::optional<ns::Date> date;
  std::string address;
  bool includeSystemInfo = false;
  bool onMainThread = false;
  bool sheetOpen = false;
};

// Members are built in the order they are declared and destroyed in reverse, so outcomes_ exists
// before the delegate that writes to it and outlives it.
class VXCrashReportWindowControllerTests : public ::testing::Test {
 protected:
  objc::Ref<C> controller(const std::string& url, const std::string& lastAddress, bool lastInclude,
                          std::optional<ns::Date> timestamp = crashed, objc::Id crashLog = nullptr) {
    if (!crashLog) crashLog = std::make_shared<WindowTestsCrashLog>(timestamp);
    const objc::Value made = objc::send(
        objc::getClass("VXCrashReportWindowController"),
        "initWithCrashLog:endpointURL:lastUserEmailAddress:lastIncludeSystemInfo:logger:localizer:", crashLog,
        ns::URL::withString(url), lastAddress, lastInclude, logger_, localizer_);
    auto c = objc::from<objc::Ref<C>>(made);
    // The window holds its delegate weakly; the fixture's delegate_ member is what keeps it alive
    // during the test.
    objc::send(made, "setDelegate:", delegate_);
    c->show();
    return c;
  }
  // Answers each sheet by the first of these buttons it has, noting the sheet's texts.
  void answerSheets(std::vector<std::string> buttons) {
    // Buttons are tried in the order given, so one list can serve a run of sheets: with "Yes,
    // continue anyway" and "OK", the warning is confirmed by the first and the result sheet, which
    // lacks that button, is closed by the second.
    driver_.whenModal([this, buttons](const objc::Ref<ns::Window>& sheet) {
      sheets_.push_back(textsOf(sheet));
      for (const auto& button : buttons)
        if (const auto control = UserDriver::findControl(sheet->contentView(), button)) return control->performClick();
      // Reached when no title matched. The sheet stays open then, so the failure names its texts
      // instead of leaving a bare timeout.
      ADD_FAILURE() << "none of the buttons in " << sheets_.back();
    });
  }

  // Declared first, so it is set before any other member is built; the asterisk exempts every host
  // from a configured proxy, and requests reach the local responder directly.
  ScopedEnvironmentVariable noProxy_{"no_proxy", "*"};
  UserDriver driver_{10};
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  // Returns keys as their own translation, so tests compare English texts without any resource
  // file. With arguments, the first one replaces every %@: "Improve %@!" with "Corvix" gives
  // "Improve Corvix!". An empty argument list would throw from at(0).
  objc::Ref<objc::ForeignObject> localizer_ = objc::ForeignObject::make(
      {"VXLocalizer"}, [](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        std::string text = objc::from<std::string>(args[0]);
        if (selector.name() == "localize:arguments:")
          text = std::regex_replace(text, std::regex("%@"), objc::from<std::vector<std::string>>(args[1]).at(0));
        return text;
      });
  std::vector<Outcome> outcomes_;
  std::vector<std::string> sheets_;
  // Stands in for the managed delegate. Argument 0 is the controller in both messages; a
  // cancellation then carries address and choice in 1 and 2, while a sent report has the report in
  // 1, the date in 2, and address and choice in 3 and 4.
  objc::Ref<objc::ForeignObject> delegate_ = objc::ForeignObject::make(
      {"VXCrashReportWindowControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const auto window = objc::from<objc::Ref<C>>(args[0])->window();
        if (selector.name() == "crashReportWindowControllerDidCancel:userEmailAddress:includeSystemInfo:")
          outcomes_.push_back({"cancelled", std::nullopt, objc::from<std::string>(args[1]), args[2].boolValue(),
                               ns::Thread::isMainThread(), window->attachedSheet() != nullptr});
        else
          outcomes_.push_back({"sent", *args[2].date(), objc::from<std::string>(args[3]), args[4].boolValue(),
                               ns::Thread::isMainThread(), window->attachedSheet() != nullptr});
        return objc::Value();
      });
};

TEST_F(VXCrashReportWindowControllerTests, TheFormStartsFromTheLastChoicesAndTheBoxShowsTheAddress) {
  // Nothing is sent in this test, so the endpoint only has to be a well-formed URL.
  const auto fresh = controller("http://127.0.0.1:1/", "", true);
  EXPECT_EQ(fresh->window()->title(), "Crash Report");
  EXPECT_FALSE(vx_boolValue(fresh->checkBoxIncludeEmail()->state()));
  EXPECT_TRUE(vx_boolValue(fresh->checkBoxIncludeSystemInfo()->state()));
  EXPECT_TRUE(fresh->textFieldEmail()->isHidden());
  EXPECT_TRUE(fresh->textFieldEmailLabel()->isHidden());
  EXPECT_EQ(fresh->textFieldEmailLabel()->stringValue(), "Email address:");
  EXPECT_EQ(fresh->textFieldEmail()->placeholderString(), "Email address");
  EXPECT_EQ(fresh->textViewUserComment()->string(), instruction);
  // The whole instruction is selected, so the first key the user types replaces it.
  EXPECT_EQ(fresh->textViewUserComment()->selectedRange().length, fresh->textViewUserComment()->length());
  EXPECT_EQ(logger_->entries().back().message, "Showing Crash Reporter with Crash Log \"\"");
  EXPECT_EQ(logger_->entries().back().level, VXLogLevel::debug);

  const auto known = controller("http://127.0.0.1:1/", "me@example.org", false);
  EXPECT_TRUE(vx_boolValue(known->checkBoxIncludeEmail()->state()));
  EXPECT_FALSE(known->textFieldEmail()->isHidden());
  EXPECT_EQ(known->textFieldEmail()->stringValue(), "me@example.org");
  // Setting the state does not run the button's action, so the action is sent separately below, as
  // a click would do.
  known->checkBoxIncludeEmail()->setState(0);
  objc::send(objc::Value(known), "checkBoxIncludeEmail_action:", objc::Value());
  EXPECT_TRUE(known->textFieldEmail()->isHidden());
  EXPECT_TRUE(known->textFieldEmailLabel()->isHidden());
  EXPECT_EQ(known->textFieldEmail()->stringValue(), "me@example.org") << "kept while hidden";

  // The window floats while the application is in front.
  ns::Application::shared()->activate();
  EXPECT_EQ(known->window()->level(), 8);
  ns::Application::shared()->deactivate();
  EXPECT_EQ(known->window()->level(), 0);
  ns::Application::shared()->activate();
  EXPECT_EQ(known->window()->level(), 8);
}

TEST_F(VXCrashReportWindowControllerTests, ReportSendsWhatTheFormSaysAndTellsTheDelegateAfterTheSheet) {
  // The reply is the accepted one, so this run goes through the warning, the upload and the
  // success sheet.
  RawHTTPResponder server(okReply);
  const auto window = controller(server.url("/reports"), "me@example.org", false);
  // The field still holds the last address, so this separates what the box says from what the
  // field contains.
  window->checkBoxIncludeEmail()->setState(0);
  answerSheets({"Yes, continue anyway", "OK"});
  objc::send(objc::Value(window), "buttonReport_action:", objc::Value());
  // The delegate hears last, after the success sheet is closed, so by now the request and both
  // sheets have been recorded.
  ASSERT_TRUE(driver_.waitUntil([&] { return !outcomes_.empty(); }, 10));
  const auto request = server.request();
  ASSERT_TRUE(request);
  EXPECT_NE(request->find("\"emailAddress\": \"\""), std::string::npos) << "the box is off, whatever the field holds";
  EXPECT_NE(request->find(std::string("\"userComment\": \"") + instruction + "\""), std::string::npos);
  // The last choice was to leave system information out; the key is still sent, with an empty
  // value.
  EXPECT_NE(request->find("\"osVersion\": \"\""), std::string::npos);
  ASSERT_EQ(sheets_.size(), 2u);
  EXPECT_NE(sheets_[0].find("Warning|"), std::string::npos) << sheets_[0];
  EXPECT_NE(sheets_[1].find("Information|"), std::string::npos) << sheets_[1];
  EXPECT_NE(sheets_[1].find("The crash report was successfully submitted.\nThank you for taking your time to improve Corvix!"),
            std::string::npos)
      << sheets_[1];
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_EQ(outcomes_[0].what, "sent");
  EXPECT_EQ(outcomes_[0].date, crashed);
  EXPECT_EQ(outcomes_[0].address, "");
  EXPECT_FALSE(outcomes_[0].includeSystemInfo);
  EXPECT_TRUE(outcomes_[0].onMainThread);
  EXPECT_FALSE(outcomes_[0].sheetOpen) << "only after the user closed the success sheet";
  // The form stays disabled after success, as closing the window is left to the delegate.
  EXPECT_FALSE(window->uiEnabled());
}

TEST_F(VXCrashReportWindowControllerTests, WithoutAnAddressNothingLeavesUntilTheUserConfirms) {
  RawHTTPResponder server(okReply);
  const auto window = controller(server.url(), "", true, std::nullopt);
  answerSheets({"No, cancel"});
  window->buttonReportAction();
  // The text is recorded before the button is clicked, so waiting for sheets_ alone could end
  // while the sheet is still attached.
  ASSERT_TRUE(driver_.waitUntil([&] { return !sheets_.empty() && !window->window()->attachedSheet(); }));
  EXPECT_NE(sheets_[0].find("Warning|"), std::string::npos) << sheets_[0];
  EXPECT_NE(sheets_[0].find("\n\nAre you sure you want to continue?"), std::string::npos) << sheets_[0];
  // The condition can't become true, so this simply runs the main loop for 0.05 seconds, giving an
  // unwanted request time to show up.
  driver_.waitUntil([] { return false; }, 0.05);
  EXPECT_FALSE(server.request(std::chrono::milliseconds(0))) << "nothing was sent";
  EXPECT_TRUE(window->uiEnabled());

  // The same window is used again, which shows that a declined warning leaves the form fit for
  // another attempt.
  answerSheets({"Yes, continue anyway", "OK"});
  // Taken before the press, so a date recorded during the attempt can't be earlier.
  const auto before = ns::Date::now();
  window->buttonReportAction();
  // Polls with a zero timeout so that the driver keeps running the main loop, which has to answer
  // the warning before anything is sent.
  ASSERT_TRUE(driver_.waitUntil([&] { return server.request(std::chrono::milliseconds(0)).has_value(); }, 10));
  ASSERT_TRUE(driver_.waitUntil([&] { return !outcomes_.empty(); }, 10));
  EXPECT_TRUE(outcomes_[0].includeSystemInfo);
  EXPECT_GE(*outcomes_[0].date, before) << "a log without a time stamp records the time of the call";
}

TEST_F(VXCrashReportWindowControllerTests, AFailedUploadShowsTheErrorThenTheFormAgain) {
  // A 200 status with an unexpected body, so the failure comes from reading the reply and not from
  // the connection.
  RawHTTPResponder server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnope");
  const auto window = controller(server.url(), "me@example.org", true);
  answerSheets({"OK"});
  window->buttonReportAction();
  // Waits for the enabled form too, because the sheet is recorded before its OK button is pressed.
  ASSERT_TRUE(driver_.waitUntil([&] { return !sheets_.empty() && window->uiEnabled(); }, 10));
  EXPECT_NE(sheets_[0].find("An error occurred while submitting the crash report.\nThe error was: Unrecognized "
                            "response from server: nope"),
            std::string::npos)
      << sheets_[0];
  EXPECT_FALSE(window->progressIndicatorMain()->isAnimating());
  EXPECT_TRUE(outcomes_.empty()) << "a failure reaches no delegate";
}

TEST_F(VXCrashReportWindowControllerTests, CancelStopsTheTransferAndOnlyTellsTheDelegate) {
  RawHTTPResponder server(okReply, false, true);
  const auto window = controller(server.url(), "me@example.org", true);
  // No sheet is expected; the answer is there so that a stray one is recorded in sheets_ and
  // closed.
  answerSheets({"OK"});
  window->buttonReportAction();
  ASSERT_TRUE(server.request());
  // Makes sure the window shows the transfer as running, so that Cancel arrives in the middle of
  // it.
  ASSERT_TRUE(driver_.waitUntil([&] { return window->progressIndicatorMain()->isAnimating(); }));
  objc::send(objc::Value(window), "buttonCancel_action:", objc::Value());
  EXPECT_TRUE(outcomes_.empty()) << "told later, on the main queue";
  ASSERT_TRUE(driver_.waitUntil([&] { return !outcomes_.empty(); }));
  EXPECT_EQ(outcomes_[0].what, "cancelled");
  EXPECT_EQ(outcomes_[0].address, "me@example.org");
  EXPECT_TRUE(outcomes_[0].includeSystemInfo);
  EXPECT_TRUE(server.clientClosed()) << "the transfer stopped";
  // Lets the reply go after the cancellation and runs the loop for 0.1 seconds; a result that
  // still got through would open a sheet.
  server.release();
  driver_.waitUntil([] { return false; }, 0.1);
  EXPECT_TRUE(sheets_.empty()) << "no result sheet";
}

TEST_F(VXCrashReportWindowControllerTests, ANativeLogReportsTheVersionThatCrashed) {
  TemporaryFolder folder;
  // The time in the file name is what the delegate should receive, which the last line of this
  // test checks.
  const auto path = folder / "Corvix-2026-12-18-090503.crash";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // log is opened. The version line splits in two: 6.0.1 becomes appVersionShort and 60001 becomes
  // appVersion.
  std::ofstream(path) << "Process: Corvix [7]\nVersion: 6.0.1 (60001)\n";
  RawHTTPResponder server(okReply);
  const auto window = controller(server.url(), "me@example.org", false, std::nullopt,
                                 VXNativeCrashLog::open(path.string(), VXFileManager::defaultManager()));
  // An address is on file, so no warning comes up and "OK" for the result sheet is enough.
  answerSheets({"OK"});
  window->buttonReportAction();
  const auto request = server.request();
  ASSERT_TRUE(request);
  EXPECT_NE(request->find("\"appVersion\": \"60001\""), std::string::npos);
  EXPECT_NE(request->find("\"appVersionShort\": \"6.0.1\""), std::string::npos);
  EXPECT_NE(request->find("\"emailAddress\": \"me@example.org\""), std::string::npos);
  ASSERT_TRUE(driver_.waitUntil([&] { return !outcomes_.empty(); }, 10));
  EXPECT_EQ(outcomes_[0].date, VXNativeCrashLog::timestampFromLogFileName(path.filename().string()));
}

TEST(VXCrashReportWindowControllerBridgeTests, MissingObjectsRaiseAndArchivesStopTheProgram) {
  const objc::Value cls(objc::getClass("VXCrashReportWindowController"));
  // Both the crash log and the localizer are null here; the call must raise an exception the
  // caller can catch, not stop the process.
  EXPECT_THROW(objc::send(cls, "initWithCrashLog:endpointURL:lastUserEmailAddress:lastIncludeSystemInfo:logger:localizer:",
                          objc::Value(), ns::URL::withString("http://x/"), "", false, RecordingLogger::make(),
                          objc::Value()),
               ns::Exception);
  // Runs the dying statement in a freshly started copy of the test program, as a plain fork is
  // unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
}

}  // namespace
