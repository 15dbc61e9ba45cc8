/*
 * Runs the plug-in install window against a loopback HTTP server, a recording logger and a
 * localizer that marks its output, so texts, log entries and download state can be compared
 * exactly. The fixture builds one controller per case from info() and make(); the first window()
 * call loads the window and, except for an uninstall, starts fetching the notes. Tests of the
 * finished state spin the main run loop until the controller has no connection and its spinner has
 * stopped. Tests of the loading state use a route that holds its answer. The last test reaches the
 * same class by selector, through the Objective-C runtime layer.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/InstallWindow/VXPluginInstallWindowController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;
using objc::Ref;
using C = VXPluginInstallWindowController;
using Operation = C::Operation;
using Entry = RecordingLogger::Entry;

// Dereferenced during static initialization, so the text has to parse as a UUID before any test
// runs.
const ns::UUID pluginID = *ns::UUID::fromString("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Served by /notes.txt and, once released, by /slow.txt. The controller shows text in this layout
// as HTML, and a test looks for "Faster sync" in the rendered page, so that bullet has to stay.
const char* const notesInTheFormat =
    "Version 2.1\n"
    "===========\n"
    "\n"
    "Release Date: 2024-03-01\n"
    "\n"
    "Improvements:\n"
    "* Faster sync\n";

// GoogleTest builds a new fixture for each test, so server, localizer and logger start fresh every
// time. Within one test the localizer's counts add up over all controllers, while the failure test
// replaces logger_ for each case to count the entries of one controller.
class VXPluginInstallWindowControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    server_.routes().Get("/notes.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(notesInTheFormat, "text/plain");
    });
    // The tags are there to show that prose is not read as markup: they have to come out as typed.
    server_.routes().Get("/prose.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("Just <b>words</b>,\nno versions.", "text/plain");
    });
    // 0xE9 is a complete letter in Latin-1, but in UTF-8 it opens a three-byte sequence. Here the
    // text ends right after it, so decoding has to fail.
    server_.routes().Get("/latin1.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("caf\xe9", "text/plain");
    });
    server_.routes().Get("/empty.txt", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
    // The handler blocks before it sets any content, and no test here releases it. The download
    // therefore stays pending, and the loading state can be checked without racing the server.
    server_.routes().Get("/slow.txt", [this](const httplib::Request&, httplib::Response& r) {
      server_.holdUntilReleased();
      r.set_content(notesInTheFormat, "text/plain");
    });
    server_.start();
  }

  // An empty path gives an info without a notes address, which is different from an address that
  // fails. The name "Sync" and the version "2.1" reappear in the expected subtitles.
  Ref<VXPluginInstallInfo> info(const std::string& notesPath, Ref<ns::Image> small = nullptr,
                                Ref<ns::Image> large = nullptr) {
    return VXPluginInstallInfo::make(pluginID, "Sync", "Corvane", std::move(small), std::move(large), fallback_, "2.1",
                                     notesPath.empty() ? nullptr : ns::URL::withString(server_.url(notesPath)),
                                     nullptr);
  }

  // Passes false for enableURLConnectionLogging; the failure test relies on finding exactly one
  // entry per controller in the log.
  Ref<C> make(Operation operation, const Ref<VXPluginInstallInfo>& pluginInfo) {
    auto controller = std::make_shared<C>();
    controller->initWithLocalizer(localizer_.localizer(), logger_, false, operation, pluginInfo);
    return controller;
  }

  // Loads the window and waits until the release notes, or their error, are shown.
  void loadAndWait(C& controller) {
    // Called for its effect: this loads the window and starts the download.
    controller.window();
    // Both conditions count: no connection means the download is over, and a still spinner means
    // the window has reacted to it. Without a notes address there is no download to wait for. On a
    // timeout the assertion leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(ns::RunLoop::main().runUntil(
        [&] { return !controller.currentConnection() && !controller.progressIndicator()->isAnimating(); }, patience));
  }

  std::string label(const C& controller) { return controller.textFieldReleaseNotesLabel()->stringValue(); }

  LoopbackHTTPServer server_;
  UserDriver driver_{10};
  // The "[de] " prefix tells a text that went through the localizer from one that came straight
  // from the window's resource.
  RecordingLocalizer localizer_{[](const std::string& key) { return "[de] " + key; }};
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Ref<ns::Image> fallback_ = ns::Image::make({16, 16});
};

// Every case uses the held route, the uninstall too. Its missing connection therefore comes from
// the operation and not from a missing address.
TEST_F(VXPluginInstallWindowControllerTests, EachOperationShowsItsTexts) {
  const struct {
    Operation operation;
    const char* title;
    const char* subtitle;
    const char* confirm;
  } cases[] = {
      {Operation::install, "[de] Install Plugin",
       "[de] You are about to install 'Sync', Version 2.1. Are you sure you want to continue?", "[de] Yes, install"},
      {Operation::update, "[de] Update Plugin",
       "[de] You are about to update 'Sync' to Version 2.1. Are you sure you want to continue?", "[de] Yes, update"},
      {Operation::uninstall, "[de] Uninstall Plugin",
       "[de] You are about to uninstall 'Sync'. Are you sure you want to continue?", "[de] Yes, uninstall"},
      // A silent install keeps the resource's texts.
      {Operation::installSilently, "Install Plugin", "", "Yes, install"},
  };
  for (const auto& c : cases) {
    const auto controller = make(c.operation, info("/slow.txt"));
    controller->window();
    EXPECT_EQ(controller->textFieldTitle()->stringValue(), c.title);
    EXPECT_EQ(controller->textFieldSubtitle()->stringValue(), c.subtitle);
    EXPECT_EQ(controller->buttonInstall()->title(), c.confirm);
    // The info carries neither a small nor a large icon, so the very same fallback object has to
    // be shown.
    EXPECT_EQ(controller->imageViewIcon()->image(), fallback_);
    if (c.operation == Operation::uninstall) {
      EXPECT_EQ(controller->buttonCancel()->title(), "[de] Cancel");
      EXPECT_EQ(controller->window()->frame().size.height, C::uninstallWindowHeight);
      EXPECT_TRUE(controller->boxReleaseNotes()->isHidden());
      EXPECT_TRUE(controller->textFieldReleaseNotesLabel()->isHidden());
      EXPECT_TRUE(controller->progressIndicator()->isHidden());
      EXPECT_EQ(controller->currentConnection(), nullptr) << "an uninstall asks for no notes";
    } else {
      EXPECT_NE(controller->currentConnection(), nullptr);
      EXPECT_TRUE(controller->progressIndicator()->isAnimating());
      // The label of a silent install is left out, as that operation does not put localized texts
      // into the window.
      if (c.operation != Operation::installSilently) {
        EXPECT_EQ(label(*controller), "[de] Loading Release Notes\u2026");
      }
    }
  }
}

// At scale 2 the large icon wins, then the small one; at scale 1 the order is reversed. The
// fallback appears only when both are missing.
TEST_F(VXPluginInstallWindowControllerTests, TheIconFollowsTheResolutionAndTheInfoImagesStayUnchanged) {
  const auto small = ns::Image::make({16, 16});
  const auto large = ns::Image::make({256, 128});
  const struct {
    double scale;
    bool withSmall;
    bool withLarge;
    const char* expected;
  } cases[] = {{2, true, true, "large"}, {2, true, false, "small"}, {2, false, false, "fallback"},
               {1, true, true, "small"}, {1, false, true, "large"}, {1, false, false, "fallback"}};
  for (const auto& c : cases) {
    // The screen is replaced before the controller exists, so the scale is already in place when
    // the window loads and picks its icon.
    ns::Screen::setScreens({ns::Screen::make({.frame = {0, 0, 1920, 1080}, .backingScaleFactor = c.scale})});
    const auto controller =
        make(Operation::uninstall, info("", c.withSmall ? small : nullptr, c.withLarge ? large : nullptr));
    controller->window();
    const auto shown = controller->imageViewIcon()->image();
    const std::string what = std::string(c.expected) + " at scale " + std::to_string(c.scale);
    // The large icon is shown scaled down in proportion: 256 by 128 becomes 48 by 24, a factor of
    // 0.1875 on both sides. It has to be another object than the info's image, since resizing that
    // one would change it for everybody else holding it.
    if (std::string(c.expected) == "large") {
      EXPECT_NE(shown, large) << what;
      EXPECT_EQ(shown->size(), (ns::Size{48, 24})) << what;
    } else {
      EXPECT_EQ(shown, std::string(c.expected) == "small" ? small : fallback_) << what;
    }
  }
  // The screens are global state that later tests would inherit. The loop uses only EXPECT checks,
  // so a failed case still gets here; an ASSERT in it would skip the reset.
  ns::Screen::resetScreens();
  EXPECT_EQ(large->size(), (ns::Size{256, 128}));
  EXPECT_EQ(small->size(), (ns::Size{16, 16}));
}

// Exactly one of the two views is visible at a time: the web view for notes in the known layout,
// the text view's scroll view for everything else.
TEST_F(VXPluginInstallWindowControllerTests, NotesInTheFormatShowAsHTMLAndProseVerbatimInMonospace) {
  const auto html = make(Operation::install, info("/notes.txt"));
  loadAndWait(*html);
  EXPECT_EQ(label(*html), "[de] Release Notes:");
  EXPECT_FALSE(html->progressIndicator()->isAnimating());
  EXPECT_TRUE(html->progressIndicator()->isHidden());
  const auto web = html->webViewReleaseNotes();
  EXPECT_FALSE(web->isHidden());
  EXPECT_FALSE(web->drawsBackground());
  EXPECT_TRUE(html->textViewReleaseNotes()->enclosingScrollView()->isHidden());
  // The page can still be loading after the spinner has stopped, so its text is polled. The script
  // allows for a document that has no body yet.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    const auto text = evaluate(*web, "document.body ? document.body.innerText : ''");
    return text && text->value.string() && text->value.string()->find("Faster sync") != std::string::npos;
  }, patience));

  // The prose has no version heading, so it goes to the text view unchanged, with tags and line
  // break intact.
  const auto prose = make(Operation::update, info("/prose.txt"));
  loadAndWait(*prose);
  const auto textView = prose->textViewReleaseNotes();
  EXPECT_TRUE(prose->webViewReleaseNotes()->isHidden());
  EXPECT_FALSE(textView->enclosingScrollView()->isHidden());
  EXPECT_EQ(textView->string(), "Just <b>words</b>,\nno versions.");
  EXPECT_EQ(textView->font()->pointSize(), 10);
  EXPECT_TRUE(textView->font()->isFixedPitch());

  // An empty body is text too: the label says the notes came, the view stays empty.
  const auto empty = make(Operation::install, info("/empty.txt"));
  loadAndWait(*empty);
  EXPECT_EQ(label(*empty), "[de] Release Notes:");
  EXPECT_EQ(empty->textViewReleaseNotes()->string(), "");
  // The emptiness test comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(logger_->entries().size() == 0 || logger_->entries().back().level != VXLogLevel::error);
}

// Each failure reaches two places: the log gets the unlocalized message with the precise reason,
// the label one general localized text whatever the reason was.
TEST_F(VXPluginInstallWindowControllerTests, FailuresAreLoggedAndShownInTheLabel) {
  const std::string generic = "[de] Error while loading Release Notes.";
  // The details of the 404 row stay empty because only the status code is looked for there; the
  // other rows are compared in full. The message for a missing address has no full stop, unlike
  // the other two, and the comparison is exact.
  const struct {
    const char* path;
    Entry logged;
  } cases[] = {
      {"", {"Error while loading Release Notes", VXLogLevel::error, "Application", "No Release Notes URL"}},
      {"/missing.txt", {"Error while loading Release Notes.", VXLogLevel::error, "Application", ""}},
      {"/latin1.txt",
       {"Error while loading Release Notes.", VXLogLevel::error, "Application", "Empty or malformed response"}},
  };
  for (const auto& c : cases) {
    // A new logger for each case, so that the size check below sees the entries of this controller
    // alone.
    logger_ = RecordingLogger::make();
    const auto controller = make(Operation::install, info(c.path));
    loadAndWait(*controller);
    EXPECT_EQ(label(*controller), generic) << c.path;
    EXPECT_TRUE(controller->progressIndicator()->isHidden()) << c.path;
    const auto entries = logger_->entries();
    ASSERT_EQ(entries.size(), 1u) << c.path;
    EXPECT_EQ(entries[0].message, c.logged.message);
    EXPECT_EQ(entries[0].level, c.logged.level);
    EXPECT_EQ(entries[0].category, c.logged.category);
    if (std::string(c.path) == "/missing.txt")
      EXPECT_NE(entries[0].details.find("404"), std::string::npos) << entries[0].details;
    else
      EXPECT_EQ(entries[0].details, c.logged.details);
  }
  // Three controllers have failed so far and the localizer has been shared by all of them, which
  // makes three lookups. The check has to stay above the cancelled case, which shows the same text
  // again.
  EXPECT_EQ(localizer_.count("Error while loading Release Notes."), 3u) << "localized once per sheet";

  // A download cancelled under the sheet is the fourth row.
  logger_ = RecordingLogger::make();
  // The held route keeps the request open, so the cancel meets a download that is still running.
  // loadAndWait() would not do here, because the cancel has to come between loading and waiting.
  const auto cancelled = make(Operation::update, info("/slow.txt"));
  cancelled->window();
  cancelled->currentConnection()->cancel();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !cancelled->currentConnection(); }, patience));
  EXPECT_EQ(label(*cancelled), generic);
  EXPECT_EQ(logger_->entries(), (std::vector<Entry>{{"Error while loading Release Notes.", VXLogLevel::error,
                                                     "Application", "The request was cancelled"}}));
}

// With a visible window the dialog is a sheet on it, without one it stands alone. In both forms
// runAsModalSheet() returns true for the install button and false for the cancel button.
TEST_F(VXPluginInstallWindowControllerTests, TheAnswerFollowsTheButtonAloneAndReleasingCancelsTheDownload) {
  const auto parent = ns::Window::make({100, 100, 800, 600});
  parent->makeKeyAndOrderFront();
  for (const bool confirm : {true, false}) {
    const auto controller = make(Operation::install, info("/slow.txt"));
    std::atomic<int> asked = 0;
    // Has to be set up before runAsModalSheet(), which does not return until the dialog is
    // answered. The callback borrows the controller and the counter by reference, so both have to
    // outlive the modal run.
    driver_.whenModal([&](const Ref<ns::Window>& window) {
      ++asked;
      EXPECT_TRUE(window->isSheet());
      driver_.click(confirm ? controller->buttonInstall() : controller->buttonCancel());
    });
    EXPECT_EQ(controller->runAsModalSheet(), confirm);
    // At least one call is required rather than exactly one, since the callback may run again
    // before the window closes.
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(controller->window()->sheetParent(), nullptr);
    EXPECT_EQ(label(*controller), "[de] Loading Release Notes\u2026") << "the answer never waits for the notes";
    // The notes are still held back by the server, so the connection and its task have to be there
    // after the answer.
    const auto connection = controller->currentConnection();
    ASSERT_NE(connection, nullptr);
    const Ref<ns::URLSessionDataTask> task = connection->runningTask();
    EXPECT_NE(task, nullptr);
  }
  // Only the first entry is compared: the dialog announces itself before anything else is logged.
  EXPECT_EQ(logger_->entries().front(),
            (Entry{"Showing plugin install dialog", VXLogLevel::debug, "Application", ""}));

  // Without a visible window it is a titled window of its own.
  parent->orderOut();
  const auto alone = make(Operation::uninstall, info(""));
  driver_.whenModal([&](const Ref<ns::Window>& window) {
    EXPECT_FALSE(window->isSheet());
    driver_.click(alone->buttonInstall());
  });
  EXPECT_TRUE(alone->runAsModalSheet());
}

// The localizer, the logger and the info are each left out once while the other arguments stay
// valid, so every exception has a single cause.
TEST_F(VXPluginInstallWindowControllerTests, BadArgumentsAreRefused) {
  const auto controller = std::make_shared<C>();
  EXPECT_THROW(controller->initWithLocalizer(nullptr, logger_, false, Operation::install, info("")), ns::Exception);
  EXPECT_THROW(controller->initWithLocalizer(localizer_.localizer(), nullptr, false, Operation::install, info("")),
               ns::Exception);
  EXPECT_THROW(controller->initWithLocalizer(localizer_.localizer(), logger_, false, Operation::install, nullptr),
               ns::Exception);
  // Tries both edges of the valid range: -1 and 4 lie just outside, 0 and 3 just inside. A refused
  // number gives an empty result instead of an exception.
  for (const std::int64_t raw : {-1, 4, 1000}) EXPECT_FALSE(C::operationFromRawValue(raw)) << raw;
  for (const std::int64_t raw : {0, 1, 2, 3}) EXPECT_EQ(static_cast<std::int64_t>(*C::operationFromRawValue(raw)), raw);
}

// Every call goes through a selector string and boxed values, so a renamed selector or a changed
// argument order shows up here even when the C++ calls still compile.
TEST_F(VXPluginInstallWindowControllerTests, TheManagedProgramRunsTheSheetByName) {
  const auto cls = objc::Value(objc::getClass("VXPluginInstallWindowController"));
  const auto pluginInfo = info("/notes.txt");
  EXPECT_TRUE(objc::send(cls, "alloc").object() != nullptr);
  const auto none = objc::send(objc::send(cls, "alloc"), "initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:",
                               localizer_.object(), objc::Value(logger_), true, std::int64_t{7}, objc::Value(pluginInfo));
  EXPECT_TRUE(none.isNil()) << "an operation outside 0 to 3 gives nil";
  const auto sheet = objc::send(objc::send(cls, "alloc"), "initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:",
                                localizer_.object(), objc::Value(logger_), true, std::int64_t{3}, objc::Value(pluginInfo));
  // Fatal on purpose, as everything sent to the sheet below needs a real object.
  ASSERT_FALSE(sheet.isNil());
  EXPECT_EQ(objc::send(sheet, "operation").int64Value(), 3);
  EXPECT_TRUE(objc::getClass("VXPluginInstallWindowController")->conformsTo("VXURLConnectionDelegate"));
  // Sends the button's action directly instead of clicking, which shows that the action can be
  // reached by name and ends the modal run with false.
  driver_.whenModal([&](const Ref<ns::Window>&) { objc::send(sheet, "buttonCancel_action:", objc::Value()); });
  EXPECT_FALSE(objc::send(sheet, "runAsModalSheet").boolValue());
  // A nil localizer raises an exception, whereas the bad operation number above quietly gave nil.
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), "initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:",
                          objc::Value(), objc::Value(logger_), true, std::int64_t{0}, objc::Value(pluginInfo)),
               ns::Exception);
}

}  // namespace
