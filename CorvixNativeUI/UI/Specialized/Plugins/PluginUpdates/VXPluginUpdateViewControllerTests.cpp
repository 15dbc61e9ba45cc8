/*
 * Runs the row against a local HTTP server and a working web view, and checks labels, icon choice,
 * notes display, error reports and the handling of replaced downloads. The fixture supplies the
 * server routes, a localizer that prefixes "[de] " and a logger that records its entries. Most
 * tests build an update with info, turn it into a row with make, and either load the view directly
 * or go through expandAndWait. Downloads finish on the main run loop, so the tests must run that
 * loop to see a result.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateViewController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;
using objc::Ref;
using C = VXPluginUpdateViewController;
using Entry = RecordingLogger::Entry;

// A version heading with its underline, a section and a bullet: enough structure for the parser to
// produce HTML.
const char* const notesInTheFormat =
    "Version 2.1\n"
    "===========\n"
    "\n"
    "Improvements:\n"
    "* Faster sync\n";

// Each test gets its own server, localizer and logger, so requests and log entries do not carry
// over between tests.
class VXPluginUpdateViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    // Routes are all registered before the server starts at the end of SetUp.
    server_.routes().Get("/notes.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(notesInTheFormat, "text/plain");
    });
    server_.routes().Get("/prose.txt", [](const httplib::Request&, httplib::Response& r) {
      // Contains tags on purpose: they must appear as typed, which shows that prose is not treated
      // as HTML.
      r.set_content("Just <b>words</b>,\nno versions.", "text/plain");
    });
    server_.routes().Get("/latin1.txt", [](const httplib::Request&, httplib::Response& r) {
      // The byte E9 is an accented letter in Latin-1, but at the end of a UTF-8 text it is an
      // incomplete sequence, so decoding fails.
      r.set_content("caf\xe9", "text/plain");
    });
    server_.routes().Get("/empty.txt", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
    // Held back so that a download is still running when a test cancels it or destroys its row.
    server_.routes().Get("/slow.txt", [this](const httplib::Request&, httplib::Response& r) {
      server_.holdUntilReleased();
      r.set_content("Slow prose", "text/plain");
    });
    server_.routes().Get("/first-slow.txt", [this](const httplib::Request&, httplib::Response& r) {
      // The first request sees 0 and waits; the second sees 1 and is answered at once, so the
      // newer download finishes first.
      if (firstSlowRequests_++ == 0) server_.holdUntilReleased();
      r.set_content("Second answer", "text/plain");
    });
    server_.start();
  }

  // An empty path gives an update without a notes address. The bundle address is null because the
  // row does not read it.
  Ref<VXPluginUpdateInfo> info(const std::string& notesPath, bool incompatible = false,
                               Ref<ns::Image> small = nullptr, Ref<ns::Image> large = nullptr) {
    return VXPluginUpdateInfo::make("Sync", "Corvane", std::move(small), std::move(large), fallback_, "2.0", "2.1",
                                    incompatible,
                                    notesPath.empty() ? nullptr : ns::URL::withString(server_.url(notesPath)), nullptr);
  }

  // Construction takes two steps, as for Objective-C callers. The logger is read at this moment,
  // so a test that swaps logger_ must do so before calling make.
  Ref<C> make(const Ref<VXPluginUpdateInfo>& update) {
    auto controller = std::make_shared<C>();
    controller->initWithLocalizer(localizer_.localizer(), logger_, false, update, warning_);
    return controller;
  }

  // The outline's calls for an expansion, then the wait for the notes or their error.
  void expandAndWait(C& controller) {
    // Old notes are hidden first, since starting a load does not hide them.
    controller.hideReleaseNotesView();
    controller.showView();
    controller.beginLoadingReleaseNotes();
    // Waits for both signs because the connection is dropped just before the spinner stops. With
    // no notes address both already hold and the wait ends at once. A failed assertion leaves this
    // helper only; the calling test carries on.
    ASSERT_TRUE(ns::RunLoop::main().runUntil(
        [&] { return !controller.currentConnection() && !controller.progressIndicatorReleaseNotes()->isAnimating(); },
        patience));
  }

  std::string label(const C& controller) { return controller.textFieldReleaseNotesLabel()->stringValue(); }
  // Asks the scroll view, since that is what the controller hides; the text view's own flag never
  // changes.
  bool textShown(const C& controller) { return !controller.textViewReleaseNotes()->enclosingScrollView()->isHidden(); }

  LoopbackHTTPServer server_;
  // The prefix shows whether a text went through localization: the plug-in name must lack it, the
  // other labels must have it.
  RecordingLocalizer localizer_{[](const std::string& key) { return "[de] " + key; }};
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Ref<ns::Image> fallback_ = ns::Image::make({16, 16});
  Ref<ns::Image> warning_ = ns::Image::make({12, 12});
  // Atomic because the server's handler counts while the test's thread reads.
  std::atomic<int> firstSlowRequests_ = 0;
};

// The slow route is named but must never be requested, which the null connection at the end of
// each pass confirms.
TEST_F(VXPluginUpdateViewControllerTests, TheRowShowsTheUpdateLocalizedAndTheMarkOnlyWhenIncompatible) {
  for (const bool incompatible : {false, true}) {
    const auto row = make(info("/slow.txt", incompatible));
    EXPECT_FALSE(row->isViewLoaded()) << "the view comes with the first use";
    // The first call that needs the view, so it loads it and fills every label checked below.
    row->hideReleaseNotesView();
    EXPECT_EQ(row->textFieldPluginName()->stringValue(), "Sync");
    // The pattern "by {0}" is localized first and then filled in, so the prefix stands before the
    // whole phrase.
    EXPECT_EQ(row->textFieldPluginPublisher()->stringValue(), "[de] by Corvane");
    EXPECT_EQ(row->textFieldPluginInstalledVersion()->stringValue(), "[de] Version 2.0");
    EXPECT_EQ(row->textFieldPluginUpdateVersion()->stringValue(), "[de] Update 2.1");
    EXPECT_EQ(label(*row), "[de] Loading Release Notes\u2026");
    EXPECT_FALSE(row->webViewReleaseNotes()->drawsBackground());
    EXPECT_TRUE(row->webViewReleaseNotes()->isHidden());
    EXPECT_FALSE(textShown(*row));
    const auto mark = row->imageViewWarning();
    EXPECT_EQ(mark->image(), warning_);
    EXPECT_EQ(mark->isHidden(), !incompatible);
    if (incompatible)
      EXPECT_EQ(mark->toolTip(),
                "[de] This Plugin is incompatible with the version of Corvix you're currently using!");
    else
      EXPECT_FALSE(mark->toolTip());
    EXPECT_EQ(row->currentConnection(), nullptr) << "preparing downloads nothing";
    row->hideView();
    EXPECT_TRUE(row->view()->isHidden());
    row->showView();
    EXPECT_FALSE(row->view()->isHidden());
  }
}

// Runs six combinations of scale and available icons, then checks that resizing left the update's
// own images alone.
TEST_F(VXPluginUpdateViewControllerTests, TheIconFollowsTheWindowsScaleAndTheUpdatesImagesStayUnchanged) {
  const auto small = ns::Image::make({16, 16});
  const auto large = ns::Image::make({256, 128});
  // Scale 2 prefers large and scale 1 small, each falling back to the other size before the
  // fallback icon. Scale 0 stands for a row in no window, which prefers large.
  const struct {
    double scale;  // 0: in no window
    bool withSmall;
    bool withLarge;
    const char* expected;
  } cases[] = {{2, true, true, "large"},  {1, true, true, "small"},     {1, false, true, "large"},
               {1, false, false, "fallback"}, {2, true, false, "small"}, {0, true, true, "large"}};
  for (const auto& c : cases) {
    // In the case without a window the screen gets scale 1, which alone would favour the small
    // icon; the large one then proves that the missing window decided.
    ns::Screen::setScreens({ns::Screen::make({.frame = {0, 0, 1920, 1080}, .backingScaleFactor = c.scale ? c.scale : 1})});
    const auto row = make(info("", false, c.withSmall ? small : nullptr, c.withLarge ? large : nullptr));
    const auto window = ns::Window::make({100, 100, 600, 200});
    if (c.scale) {
      window->contentView()->addSubview(row->view());
      // Loading the view happened before it joined the window and chose the large icon where there
      // was one. This call chooses again, which the scale 1 case with both icons needs to end on
      // small.
      row->viewDidAppear();
    } else {
      row->view();
    }
    const auto shown = row->imageViewPluginIcon()->image();
    const std::string what = std::string(c.expected) + " at scale " + std::to_string(c.scale);
    if (std::string(c.expected) == "large") {
      // A different object is required: the row must show a resized copy, not the update's image.
      EXPECT_NE(shown, large) << what;
      // The longer side goes from 256 to 48, so the shorter goes from 128 to 24.
      EXPECT_EQ(shown->size(), (ns::Size{48, 24})) << what;
    } else {
      EXPECT_EQ(shown, std::string(c.expected) == "small" ? small : fallback_) << what;
    }
  }
  // The screen list is shared by the whole process, so it is put back for later tests.
  ns::Screen::resetScreens();
  EXPECT_EQ(large->size(), (ns::Size{256, 128}));
  EXPECT_EQ(small->size(), (ns::Size{16, 16}));
}

// Covers the three successful outcomes: HTML in the web view, prose in the text view, and an empty
// file.
TEST_F(VXPluginUpdateViewControllerTests, NotesInTheFormatShowAsHTMLAndProseVerbatimInMonospace) {
  const auto html = make(info("/notes.txt"));
  expandAndWait(*html);
  EXPECT_EQ(label(*html), "[de] Release Notes:");
  const auto web = html->webViewReleaseNotes();
  EXPECT_FALSE(web->isHidden());
  EXPECT_FALSE(textShown(*html));
  // The label changes as soon as the page is handed over, but the web view loads it later, so the
  // body is polled until it holds the text.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    const auto text = evaluate(*web, "document.body ? document.body.innerText : ''");
    return text && text->value.string() && text->value.string()->find("Faster sync") != std::string::npos;
  }, patience));

  const auto prose = make(info("/prose.txt"));
  expandAndWait(*prose);
  const auto textView = prose->textViewReleaseNotes();
  EXPECT_TRUE(prose->webViewReleaseNotes()->isHidden());
  EXPECT_TRUE(textShown(*prose));
  EXPECT_EQ(textView->string(), "Just <b>words</b>,\nno versions.");
  EXPECT_EQ(textView->font()->pointSize(), 10);
  EXPECT_TRUE(textView->font()->isFixedPitch());

  // An empty body gives blank HTML, so the row ends in the text view with an empty string under
  // the normal heading.
  const auto empty = make(info("/empty.txt"));
  expandAndWait(*empty);
  EXPECT_EQ(label(*empty), "[de] Release Notes:");
  EXPECT_EQ(empty->textViewReleaseNotes()->string(), "");
  // One logger served all three rows, so this also rules out errors from the first two.
  for (const auto& entry : logger_->entries()) EXPECT_NE(entry.level, VXLogLevel::error) << entry.message;

  // Collapsing hides the notes again; the next expansion downloads anew.
  empty->hideReleaseNotesView();
  empty->hideView();
  EXPECT_FALSE(textShown(*empty));
  EXPECT_TRUE(empty->view()->isHidden());
}

// A missing address, an HTTP error, undecodable text and a cancellation must each leave one log
// entry and the same localized line.
TEST_F(VXPluginUpdateViewControllerTests, FailuresAreLoggedAndShownInTheStatusLine) {
  const std::string generic = "[de] Error while loading Release Notes.";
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
    // A fresh logger per case lets the count below stand for this row alone.
    logger_ = RecordingLogger::make();
    const auto row = make(info(c.path));
    expandAndWait(*row);
    EXPECT_EQ(label(*row), generic) << c.path;
    EXPECT_FALSE(textShown(*row)) << c.path;
    EXPECT_TRUE(row->webViewReleaseNotes()->isHidden()) << c.path;
    const auto entries = logger_->entries();
    ASSERT_EQ(entries.size(), 1u) << c.path;
    EXPECT_EQ(entries[0].message, c.logged.message);
    EXPECT_EQ(entries[0].level, c.logged.level);
    EXPECT_EQ(entries[0].category, c.logged.category);
    // The details contain more than the status code, so this case looks for the number and does
    // not compare the whole text.
    if (std::string(c.path) == "/missing.txt")
      EXPECT_NE(entries[0].details.find("404"), std::string::npos) << entries[0].details;
    else
      EXPECT_EQ(entries[0].details, c.logged.details);
  }

  logger_ = RecordingLogger::make();
  const auto cancelled = make(info("/slow.txt"));
  cancelled->beginLoadingReleaseNotes();
  // Cancels the connection directly while the row is still its delegate, so the cancellation is
  // reported as a failure, unlike that of a replaced download.
  cancelled->currentConnection()->cancel();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !cancelled->currentConnection(); }, patience));
  EXPECT_EQ(label(*cancelled), generic);
  EXPECT_EQ(logger_->entries(), (std::vector<Entry>{{"Error while loading Release Notes.", VXLogLevel::error,
                                                     "Application", "The request was cancelled"}}));
}

// First replaces a running download, then destroys a row during one; in both cases the abandoned
// connection must report to nobody.
TEST_F(VXPluginUpdateViewControllerTests, OnlyTheLatestDownloadIsShownAndTeardownCancels) {
  const auto row = make(info("/first-slow.txt"));
  row->beginLoadingReleaseNotes();
  const auto first = row->currentConnection();
  ASSERT_NE(first, nullptr);
  // Waits until the server holds the first request. Otherwise the second could arrive earlier and
  // be the one held back.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return firstSlowRequests_ == 1; }, patience));
  // Collapsed and expanded again while the first download still runs.
  row->beginLoadingReleaseNotes();
  // The replaced connection has lost its delegate at once, before its request has ended.
  EXPECT_EQ(first->delegate(), nullptr);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !row->currentConnection(); }, patience));
  EXPECT_EQ(row->textViewReleaseNotes()->string(), "Second answer");
  first->cancel();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !first->runningTask(); }, patience));
  // The condition never holds, so the loop simply runs for 50 milliseconds and gives a stray
  // report time to show itself.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(label(*row), "[de] Release Notes:") << "the first download's cancellation reached nobody";
  EXPECT_TRUE(logger_->entries().empty());

  auto gone = make(info("/slow.txt"));
  gone->beginLoadingReleaseNotes();
  const auto running = gone->currentConnection();
  // Drops the test's only reference. The null delegate afterwards shows that the row is gone even
  // though its connection object still exists.
  gone.reset();
  EXPECT_EQ(running->delegate(), nullptr);
  // Nobody called cancel here and the server is still holding its answer, so the task ends because
  // the row was destroyed.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !running->runningTask(); }, patience));
  EXPECT_TRUE(logger_->entries().empty()) << "the cancellation reached nobody";
}

// Goes through the class name and selectors instead of C++ types, then checks that each required
// argument is refused when null.
TEST_F(VXPluginUpdateViewControllerTests, TheManagedProgramCreatesTheRowByNameAndNilIsRefused) {
  const auto cls = objc::Value(objc::getClass("VXPluginUpdateViewController"));
  const auto update = info("/notes.txt");
  const auto row = objc::send(objc::send(cls, "alloc"),
                              "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfo:warningImage:",
                              localizer_.object(), objc::Value(logger_), true, objc::Value(update), objc::Value(warning_));
  ASSERT_FALSE(row.isNil());
  EXPECT_EQ(*objc::send(row, "pluginUpdateInfo").object(), objc::Id(update));
  EXPECT_TRUE(objc::getClass("VXPluginUpdateViewController")->conformsTo("VXURLConnectionDelegate"));
  // Outlets are null until the view loads; this message loads it, so the next one finds the name
  // field.
  objc::send(row, "hideReleaseNotesView");
  EXPECT_FALSE(objc::send(row, "textFieldPluginName").isNil());

  // One controller serves all four calls, because a refused call stores nothing. Each call leaves
  // out a different argument.
  const auto controller = std::make_shared<C>();
  EXPECT_THROW(controller->initWithLocalizer(nullptr, logger_, false, update, warning_), ns::Exception);
  EXPECT_THROW(controller->initWithLocalizer(localizer_.localizer(), nullptr, false, update, warning_), ns::Exception);
  EXPECT_THROW(controller->initWithLocalizer(localizer_.localizer(), logger_, false, nullptr, warning_), ns::Exception);
  EXPECT_THROW(controller->initWithLocalizer(localizer_.localizer(), logger_, false, update, nullptr), ns::Exception);
}

// Uses no fixture, since the program stops in the initializer before a server or web view would be
// needed. The messages are matched as regular expressions, hence the escaped parentheses.
TEST(VXPluginUpdateViewControllerDeathTests, UnsupportedInitializersStopTheProgram) {
  const auto cls = objc::Value(objc::getClass("VXPluginUpdateViewController"));
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "init\\(nibName:bundle:\\)' for class 'VXPluginUpdateViewController'");
}

}  // namespace
