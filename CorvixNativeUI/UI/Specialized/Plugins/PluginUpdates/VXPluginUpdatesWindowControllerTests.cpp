/*
 * Drives the updates window through its public selectors and its buttons, while a local HTTP
 * server hands out good, unsigned, damaged, missing, slow and unannounced packages. A recording
 * delegate and a recording logger show what the controller did, and the window's own views show
 * the state it is in. Time is virtual, so the start delay before a run and the delay before the
 * install pass when a test moves the clock: a test first waits for the click to take effect, then
 * advances. Server threads share the request list, under a mutex, and an atomic flag that holds
 * the slow route back.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesWindowController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "Platform/Security/CodeSigning.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

// The managed program's side: what it was handed and told.
class RecordingUpdatesDelegate final : public objc::Object, public VXPluginUpdatesWindowControllerDelegate {
 public:
  OBJC_OBJECT
  struct Install {
    // The two lists run in parallel: contents[i] holds the bytes that the file at paths[i] had
    // during the call.
    std::vector<std::string> paths, contents;
    bool restart;
  };
  void installPluginsAtPaths(const VXPluginUpdatesWindowControllerRef&, const VXPluginUpdatePaths& paths,
                             bool restart) override {
    // The files are read inside the call, because the tests delete them later and still compare
    // the bytes with what the server sent.
    Install install{paths, {}, restart};
    for (const auto& path : paths) install.contents.push_back(contents(path));
    installs.push_back(install);
    calls.push_back("install");
  }
  // Goes into the same list as the installs, so a test can check the order of the two messages as
  // well as their number.
  void didFinish(const VXPluginUpdatesWindowControllerRef&) override { calls.push_back("didFinish"); }
  // A path that cannot be opened gives an empty string, since the stream then yields no
  // characters. Binary mode keeps the ZIP bytes unchanged.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<Install> installs;
  std::vector<std::string> calls;
};

// Declares the protocol by name, so that the object can be passed to setDelegate: as a plain
// object value, the way show() does it.
OBJC_CLASS(RecordingUpdatesDelegate, "RecordingUpdatesDelegate", .protocols = {"VXPluginUpdatesWindowControllerDelegate"});

namespace {

namespace fs = std::filesystem;
using objc::Ref;
using C = VXPluginUpdatesWindowController;

class VXPluginUpdatesWindowControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before its path goes into the defaults.
    std::ofstream(folder_ / "anchors.pem") << team_.ca;
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(objc::Value((folder_ / "anchors.pem").string()),
                                                                    "CodeSignatureTrustAnchorsPath"));
    // The application that packages are checked against. It is signed with the same identity as
    // One and Two, which is what sets them apart from Unsigned.
    app_ = ns::Bundle::atPath(bundle(folder_ / "Corvix.app", true));
    // The order matters: the routes below pick a package by its index, 0, 1 or 2.
    packages_ = {package("One", true), package("Two", true), package("Unsigned", false)};
    const auto serve = [this](const std::string& route, std::size_t index) {
      // The handler runs long after this lambda has returned, so route and index are captured by
      // value. A reference to either would dangle.
      server_.routes().Get(route, [this, route, index](const httplib::Request&, httplib::Response& r) {
        count(route);
        r.set_content(packages_[index], "application/zip");
      });
    };
    serve("/one.pkz", 0);
    serve("/two.zip", 1);
    serve("/unsigned.pkz", 2);
    server_.routes().Get("/garbage.pkz", [this](const httplib::Request&, httplib::Response& r) {
      count("/garbage.pkz");
      // The explicit length 21 covers the 4 signature bytes and the 17 characters after them. With
      // 1 << 20 filler bytes the body is 1,048,597 bytes: it begins like a ZIP entry and downloads
      // without error, so the failure has to come from the package check.
      r.set_content(std::string("PK\x03\x04 and then nothing", 21) + std::string(1 << 20, '\xff'), "application/zip");
    });
    server_.routes().Get("/missing.pkz", [this](const httplib::Request&, httplib::Response& r) {
      count("/missing.pkz");
      r.status = 404;
    });
    server_.routes().Get("/slow.pkz", [this](const httplib::Request&, httplib::Response& r) {
      // Counted before the wait, so a test can tell that the request has arrived while its answer
      // is still held back.
      count("/slow.pkz");
      while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      r.set_content(packages_[0], "application/zip");
    });
    server_.routes().Get("/unannounced.pkz", [this](const httplib::Request&, httplib::Response& r) {
      count("/unannounced.pkz");
      // A chunked answer carries no Content-Length, so the client cannot work out a percentage.
      // The whole package goes out at offset 0 and done() then ends the body.
      r.set_chunked_content_provider("application/zip", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) sink.write(packages_[1].data(), packages_[1].size());
        sink.done();
        return true;
      });
    });
    // Started after the packages are built and the routes are set, because the handlers read
    // packages_ without a lock.
    server_.start();
    // From here on the controller's delays pass when a test calls advanceClock, which lets a test
    // look at the state in between without a race.
    ns::Clock::shared().useVirtualTime(true);
  }
  void TearDown() override {
    // Lets a handler that still waits in the slow route return, or its server thread would loop on
    // while the fixture is torn down.
    released_ = true;
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath");
    // The version, like the defaults and the clock, is shared by the whole process, so a value set
    // by one test would leak into the next.
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(version_);
    ns::Clock::shared().reset();
  }

  // Runs on the server's threads while the test thread reads the list, hence the lock here and the
  // copy that requests() returns.
  void count(const std::string& route) {
    std::lock_guard lock(mutex_);
    requests_.push_back(route);
  }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  fs::path bundle(const fs::path& path, bool signed_) const {
    fs::create_directories(path / "Contents" / "MacOS");
    std::ofstream(path / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>";
    // The file holds the bundle's own name, such as "One.plugin", so the packages differ in
    // content and a swapped order shows when bytes are compared.
    std::ofstream(path / "Contents" / "MacOS" / "code") << path.filename().string();
    // Signing comes last, because a file written or changed afterwards would not match the
    // signature.
    if (signed_) {
      // EXPECT instead of ASSERT, since a fatal assertion can be used only in a function that
      // returns void.
      EXPECT_TRUE(ns::codesigning::signBundle(path, team_.identity, false));
    }
    return path;
  }
  // Zips the folder around the bundle and returns the archive's bytes. For "One" the source is
  // source-One/One.plugin and the archive is One.pkz, both in the temporary folder.
  std::string package(const std::string& name, bool signed_) const {
    const auto source = folder_ / ("source-" + name);
    bundle(source / (name + ".plugin"), signed_);
    const auto path = (folder_ / (name + ".pkz")).string();
    EXPECT_TRUE(VXPluginBundleUtils::shared()->createZIPBundleAtPath(path, source.string()));
    return RecordingUpdatesDelegate::contents(path);
  }

  // The route becomes part of the name and the whole of the download address, so the route's
  // extension is also the one the controller sees.
  Ref<VXPluginUpdateInfo> update(const std::string& route, bool incompatible = false) {
    return VXPluginUpdateInfo::make("P" + route, "Corvane", nullptr, nullptr, generic_, "1.0", "2.0", incompatible,
                                    nullptr, ns::URL::withString(server_.url(route)));
  }
  // Made by name as the managed program does, and shown.
  Ref<C> show(const std::vector<Ref<VXPluginUpdateInfo>>& updates, objc::Value invocation = {}) {
    objc::Array list;
    for (const auto& u : updates) list.emplace_back(objc::Id(u));
    const auto controller = objc::send<Ref<C>>(
        objc::send(objc::Value(objc::getClass("VXPluginUpdatesWindowController")), "alloc"),
        "initWithLocalizer:logger:enableURLConnectionLogging:fileManager:warningImage:genericPluginImage:"
        "updatedPlugins:invocationToCallAfterInstallingPluginUpdates:",
        localizer_.object(), objc::Value(logger_), false, objc::Value(fileManager_), objc::Value(warning_),
        objc::Value(generic_), objc::Value(std::move(list)), invocation);
    // Set before any button is clicked, so that the first run already checks its packages against
    // the test application.
    controller->setPackageCheckApplication(app_);
    objc::send(objc::Value(controller), "setDelegate:", objc::Value(delegate_));
    objc::send(objc::Value(controller), "showCenteredRelativeToParentWindow:", objc::Value());
    return controller;
  }
  // "Update all", past its start delay, until the run has ended one way or another.
  void updateAll(C& controller) {
    driver_.click(controller.buttonUpdateAll());
    // The clock may move only after the click has been handled: advanced too early, it would pass
    // before the start delay had begun. A failed ASSERT leaves this helper, not the calling test.
    ASSERT_TRUE(driver_.waitUntil([&] { return !controller.buttonUpdateAll()->isEnabled(); }));
    driver_.advanceClock(C::downloadStartDelaySeconds);
    // A run ends in one of two ways, with the log line of a complete download or with an alert
    // sheet. The caller has to check which one it was.
    ASSERT_TRUE(driver_.waitUntil([&] { return finished() || controller.window()->attachedSheet(); }, 20));
  }
  // Searches the logger's whole history, so a finished run stays "finished" until logger_ is
  // replaced. Tests that complete several runs therefore make a new logger for each. The text must
  // equal the logged message exactly.
  bool finished() const { return logged("Finished downloading all available Plugin udpates, going to install them now"); }
  bool logged(const std::string& message) const {
    for (const auto& entry : logger_->entries())
      if (entry.message == message) return true;
    return false;
  }
  // Recovers the temporary paths from the log. The prefix ends with the opening quote, and the
  // extra 1 taken off the length drops the closing one: a rest of 11 characters, /tmp/a.pkz and
  // the quote, gives the 10 of the path.
  std::vector<std::string> written() const {
    std::vector<std::string> paths;
    const std::string prefix = "Going to write temporary plugin bundle file to \"";
    for (const auto& entry : logger_->entries())
      if (entry.message.starts_with(prefix))
        paths.push_back(entry.message.substr(prefix.size(), entry.message.size() - prefix.size() - 1));
    return paths;
  }
  // Joins the texts of the sheet's fields, parents before children, each followed by "|". A search
  // for "Warning|" thus needs a field that ends there. Without a sheet the result is empty.
  static std::string sheetTexts(const Ref<ns::Window>& sheet) {
    std::string texts;
    // A std::function, because the lambda has to call itself by name for the subviews.
    std::function<void(const Ref<ns::View>&)> walk = [&](const Ref<ns::View>& view) {
      if (const auto field = std::dynamic_pointer_cast<ns::TextField>(view)) texts += field->stringValue() + "|";
      for (const auto& child : view->subviews()) walk(child);
    };
    if (sheet) walk(sheet->contentView());
    return texts;
  }

  // Declared first and so destroyed last, after the members that refer to files inside it.
  TemporaryFolder folder_;
  // Supplies both halves of the check: ca goes into the trust anchors file, and identity signs the
  // application and the good packages.
  TestCertificates::CodeSigning team_ = TestCertificates::makeCodeSigning({.team = "TEAM123"});
  Ref<ns::Bundle> app_;
  std::vector<std::string> packages_;
  LoopbackHTTPServer server_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  // Atomic because the test thread sets it while a server thread polls it.
  std::atomic<bool> released_ = false;
  UserDriver driver_{30};
  // Returns the key itself as the translation, so the tests compare against the keys, which are
  // the English texts.
  RecordingLocalizer localizer_{[](const std::string& key) { return key; }};
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Ref<VXFileManager> fileManager_ = std::make_shared<VXFileManager>();
  Ref<ns::Image> warning_ = ns::Image::make({12, 12});
  Ref<ns::Image> generic_ = ns::Image::make({64, 64});
  Ref<RecordingUpdatesDelegate> delegate_ = std::make_shared<RecordingUpdatesDelegate>();
  // Read when the fixture is built, before a test can change it, so TearDown can put it back.
  ns::OperatingSystemVersion version_ = ns::ProcessInfo::processInfo().operatingSystemVersion();
};

TEST_F(VXPluginUpdatesWindowControllerTests, TheWindowFitsItsRowsKeepsItsTopEdgeAndShowsThePreviewTexts) {
  // The subtitle names the place by system version: 13.0 gives "settings" and 12.6 gives
  // "preferences".
  for (const auto& [os, place] : {std::pair{ns::OperatingSystemVersion{13, 0, 0}, "settings"},
                                  std::pair{ns::OperatingSystemVersion{12, 6, 0}, "preferences"}}) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(os);
    const auto controller = show({update("/one.pkz"), update("/two.zip")});
    const auto window = controller->window();
    EXPECT_EQ(window->frame().size.height - window->contentView()->frame().size.height, 28);
    EXPECT_EQ(window->frame().size.height, 246);
    EXPECT_EQ(window->title(), "Plugin Updates");
    EXPECT_EQ(controller->imageViewHeader()->image(), generic_);
    EXPECT_EQ(controller->textFieldTitle()->stringValue(), "Updates for your Plugins are available!");
    EXPECT_EQ(controller->textFieldSubtitle()->stringValue(),
              std::string("The following Plugins can now be updated. If you only want to install updates for certain "
                          "plugins you can do so from the Plugin section in the ") + place + ".");
    EXPECT_TRUE(controller->progressIndicatorDownload()->isHidden());
    EXPECT_TRUE(controller->buttonCancelDownload()->isHidden());
    EXPECT_EQ(window->firstResponder(), controller->buttonUpdateAll());
    EXPECT_EQ(window->delegate(), controller);

    // The vertical axis points up, so maxY is the top edge. To keep it while the height goes from
    // 246 to 429, the window's origin has to move down by 183.
    const double top = window->frame().maxY();
    const auto outline = controller->pluginUpdatesViewController()->outlineView();
    EXPECT_EQ(controller->pluginUpdatesViewController()->view()->superview(), controller->boxPlugins());
    driver_.clickRow(outline, 0);
    EXPECT_EQ(window->frame().size.height, 429);
    EXPECT_EQ(window->frame().maxY(), top);
    // A second click folds the row again, and the window must return to exactly its former height
    // and top.
    driver_.clickRow(outline, 0);
    EXPECT_EQ(window->frame().size.height, 246);
    EXPECT_EQ(window->frame().maxY(), top);
    controller->close();
  }
}

TEST_F(VXPluginUpdatesWindowControllerTests, UpdateAllHandsEveryCheckedPackageOverInListOrderThenFinishes) {
  for (const bool withInvocation : {false, true}) {
    // The delegate and the logger outlive one pass. Without a reset the second pass would find the
    // first one's calls, and finished() would be true at once.
    delegate_->installs.clear();
    delegate_->calls.clear();
    logger_ = RecordingLogger::make();
    const auto controller =
        show({update("/one.pkz"), update("/two.zip")}, withInvocation ? objc::Value("invocation") : objc::Value());
    const auto progress = controller->progressIndicatorDownload();
    driver_.click(controller->buttonUpdateAll());
    ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
    EXPECT_EQ(controller->textFieldTitle()->stringValue(), "Downloading Plugins\u2026");
    EXPECT_EQ(controller->textFieldSubtitle()->stringValue(), "Please wait while the Plugins are being downloaded.");
    EXPECT_FALSE(controller->buttonRemindMeLater()->isEnabled());
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(controller->buttonCancelDownload()->alphaValue(), 1.0);
    driver_.advanceClock(C::downloadStartDelaySeconds);
    // Stops between the two packages: the first has been written and the second is still to come.
    ASSERT_TRUE(driver_.waitUntil([&] { return written().size() == 1; }, 20));
    // Each update counts for 100, so two make 200. With the first one done the bar stands at 100
    // or more, depending on how far the second has got.
    EXPECT_EQ(progress->maxValue(), 200);
    EXPECT_GE(progress->doubleValue(), 100) << "the first package's last report";
    ASSERT_TRUE(driver_.waitUntil([&] { return finished(); }, 20));
    EXPECT_EQ(progress->doubleValue(), 200);
    // This cannot race, because the install delay does not pass until the clock is advanced on the
    // next line.
    EXPECT_TRUE(delegate_->installs.empty()) << "the install waits a moment";
    driver_.advanceClock(C::installDelaySeconds);
    ASSERT_TRUE(driver_.waitUntil([&] { return delegate_->calls.size() == 2; }));
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"install", "didFinish"}));
    const auto& install = delegate_->installs[0];
    // The bytes prove both that the files are intact and that they come in list order.
    EXPECT_EQ(install.contents, (std::vector<std::string>{packages_[0], packages_[1]}));
    ASSERT_EQ(install.paths.size(), 2u);
    EXPECT_EQ(fs::path(install.paths[0]).extension(), ".pkz");
    EXPECT_EQ(fs::path(install.paths[1]).extension(), ".zip");
    // The restart flag is the opposite of having an invocation: true without one, false with one.
    EXPECT_EQ(install.restart, !withInvocation);
    EXPECT_FALSE(controller->window()->isVisible());
    // The files belong to the delegate once they are handed over, so the test has to remove them
    // itself.
    for (const auto& path : install.paths) fs::remove(path);
  }
}

TEST_F(VXPluginUpdatesWindowControllerTests, AFailedOrRefusedPackageEndsTheRunWithAnAlertAndLeavesNoFile) {
  const struct {
    const char* second;
    const char* logLine;
    const char* alertPart;
  } cases[] = {
      {"/missing.pkz", "Download failed",
       "An error occurred while downloading the Plugin. Please try again later.\nDetails: Received response with status "
       "code 404 from server"},
      {"/unsigned.pkz", "Refused a downloaded plugin package", "The Plugin could not be verified and was not installed."},
      {"/garbage.pkz", "Refused a downloaded plugin package", "The Plugin could not be verified and was not installed."},
  };
  // The first package is good in each case, so a file from it may already be on disk when the
  // second one fails. That makes the check for leftover files meaningful.
  for (const auto& c : cases) {
    logger_ = RecordingLogger::make();
    const auto controller = show({update("/one.pkz"), update(c.second)});
    updateAll(*controller);
    const auto sheet = controller->window()->attachedSheet();
    ASSERT_TRUE(sheet) << c.second;
    EXPECT_NE(sheetTexts(sheet).find("Warning|"), std::string::npos);
    EXPECT_NE(sheetTexts(sheet).find(c.alertPart), std::string::npos) << sheetTexts(sheet);
    const auto entries = logger_->entries();
    const auto failure = std::ranges::find_if(entries, [&](const auto& e) { return e.message == c.logLine; });
    ASSERT_NE(failure, entries.end()) << c.logLine;
    EXPECT_EQ(failure->level, VXLogLevel::error);
    EXPECT_EQ(failure->category, "Plugin Updates Window");
    EXPECT_TRUE(controller->buttonUpdateAll()->isEnabled()) << "the preview state";
    EXPECT_EQ(controller->textFieldTitle()->stringValue(), "Updates for your Plugins are available!");
    for (const auto& path : written()) EXPECT_FALSE(fs::exists(path)) << path;
    driver_.pressAlertButton(sheet, 0);
    driver_.advanceClock(C::installDelaySeconds);
    // The condition never holds, so this simply runs the event loop for a moment and gives a
    // wrongly scheduled install the chance to show itself.
    driver_.waitUntil([] { return false; }, 0.1);
    EXPECT_TRUE(delegate_->installs.empty());
    EXPECT_TRUE(controller->window()->isVisible());
  }

  // A new run starts from the first update.
  const auto before = requests().size();
  const auto controller = show({update("/one.pkz"), update("/missing.pkz")});
  updateAll(*controller);
  const auto seen = requests();
  // The list still holds the requests of the three cases above, so the comparison begins at the
  // count taken before this run.
  EXPECT_EQ(std::vector<std::string>(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end()),
            (std::vector<std::string>{"/one.pkz", "/missing.pkz"}));
}

TEST_F(VXPluginUpdatesWindowControllerTests, WithoutAnAnnouncedLengthTheBarStaysAtTheFinishedDownloads) {
  const auto controller = show({update("/one.pkz"), update("/unannounced.pkz")});
  std::vector<double> values;
  const auto progress = controller->progressIndicatorDownload();
  driver_.click(controller->buttonUpdateAll());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.advanceClock(C::downloadStartDelaySeconds);
  ASSERT_TRUE(driver_.waitUntil([&] {
    // The condition doubles as a sampler: each poll during the second download records the bar.
    // With no length to go by, it may not show a value between 100 and 200.
    if (written().size() == 1) values.push_back(progress->doubleValue());
    return finished();
  }, 20));
  for (const double value : values) EXPECT_TRUE(value == 100 || value == 200) << value;
  EXPECT_FALSE(progress->isIndeterminate());
  driver_.advanceClock(C::installDelaySeconds);
  ASSERT_TRUE(driver_.waitUntil([&] { return !delegate_->installs.empty(); }));
  for (const auto& path : delegate_->installs[0].paths) fs::remove(path);
}

TEST_F(VXPluginUpdatesWindowControllerTests, CancelledAndClosedRunsHandNothingOverAndTheirLateWorkLapses) {
  // Cancel before the start delay: nothing is requested.
  auto controller = show({update("/one.pkz"), update("/two.zip")});
  driver_.click(controller->buttonUpdateAll());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.click(controller->buttonCancelDownload());
  ASSERT_TRUE(driver_.waitUntil([&] { return controller->buttonUpdateAll()->isEnabled(); }));
  // Gives a start timer that survived the cancel its chance to fire before the request list is
  // checked.
  driver_.advanceClock(1);
  driver_.waitUntil([] { return false; }, 0.2);
  EXPECT_TRUE(requests().empty());

  // Cancel during a slow download, then a new run: the old report does not end the new one.
  controller = show({update("/slow.pkz"), update("/two.zip")});
  driver_.click(controller->buttonUpdateAll());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.advanceClock(C::downloadStartDelaySeconds);
  ASSERT_TRUE(driver_.waitUntil([&] { return requests().size() == 1; }, 10));
  driver_.click(controller->buttonCancelDownload());
  ASSERT_TRUE(driver_.waitUntil([&] { return controller->buttonUpdateAll()->isEnabled(); }));
  EXPECT_TRUE(logged("Download was cancelled by the user"));
  // Opens the route after the cancel, so the old answer can arrive while the new run is under way.
  // The new run's own request to the same route is no longer held back.
  released_ = true;
  updateAll(*controller);
  // No sheet means that updateAll() returned because the downloads were complete, so the run now
  // waits for its install delay.
  ASSERT_FALSE(controller->window()->attachedSheet());
  // Closing in the last moment before the install: nothing is handed over, no file stays.
  controller->window()->performClose();
  driver_.advanceClock(C::installDelaySeconds);
  driver_.waitUntil([] { return false; }, 0.2);
  EXPECT_TRUE(delegate_->installs.empty());
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"didFinish"}));
  EXPECT_FALSE(controller->window()->isVisible());
  for (const auto& path : written()) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(VXPluginUpdatesWindowControllerTests, IncompatibleUpdatesAskBeforeClosing) {
  const auto controller = show({update("/one.pkz", true), update("/two.zip")});
  const auto window = controller->window();
  driver_.click(controller->buttonRemindMeLater());
  ASSERT_TRUE(driver_.waitUntil([&] { return window->attachedSheet() != nullptr; }));
  EXPECT_NE(sheetTexts(window->attachedSheet()).find("Some of your installed Plugins are incompatible"), std::string::npos);
  // Button 0 returns to the updates and button 1 continues anyway, so this press must leave the
  // window open and the delegate untouched.
  driver_.pressAlertButton(window->attachedSheet(), 0);
  ASSERT_TRUE(driver_.waitUntil([&] { return !window->attachedSheet(); }));
  EXPECT_TRUE(window->isVisible()) << "Return to Plugin Updates";
  EXPECT_TRUE(delegate_->calls.empty());

  // The close button in the middle of a download asks too; Continue anyway cancels and closes.
  driver_.click(controller->buttonUpdateAll());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.advanceClock(C::downloadStartDelaySeconds);
  window->performClose();
  // Checked without waiting: the question must already be attached when performClose() returns,
  // with the window still open.
  ASSERT_TRUE(window->attachedSheet());
  driver_.pressAlertButton(window->attachedSheet(), 1);
  ASSERT_TRUE(driver_.waitUntil([&] { return !delegate_->calls.empty(); }));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(controller->currentConnection(), nullptr);
  // Late work from the cancelled download must not add an install or a second didFinish.
  driver_.advanceClock(1);
  driver_.waitUntil([] { return false; }, 0.2);
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"didFinish"}));
}

TEST_F(VXPluginUpdatesWindowControllerTests, AnEmptyListStaysInTheDownloadStateUntilCancel) {
  const auto controller = show({});
  // The height without rows. The two folded rows of the first test add 48 to it, which gives 246.
  EXPECT_EQ(controller->window()->frame().size.height, 198);
  driver_.click(controller->buttonUpdateAll());
  driver_.advanceClock(C::downloadStartDelaySeconds);
  driver_.waitUntil([] { return false; }, 0.1);
  // With nothing to download, no package ever completes the run, so neither an install nor an
  // alert follows and Cancel is the way back.
  EXPECT_FALSE(controller->buttonUpdateAll()->isEnabled());
  driver_.click(controller->buttonCancelDownload());
  ASSERT_TRUE(driver_.waitUntil([&] { return controller->buttonUpdateAll()->isEnabled(); }));
  EXPECT_TRUE(delegate_->installs.empty());
}

TEST_F(VXPluginUpdatesWindowControllerTests, BadArgumentsAreRefused) {
  const auto make = [&](objc::Value localizer, objc::Value fileManager, objc::Value updates) {
    objc::send(objc::send(objc::Value(objc::getClass("VXPluginUpdatesWindowController")), "alloc"),
               "initWithLocalizer:logger:enableURLConnectionLogging:fileManager:warningImage:genericPluginImage:"
               "updatedPlugins:invocationToCallAfterInstallingPluginUpdates:",
               localizer, objc::Value(logger_), false, fileManager, objc::Value(warning_), objc::Value(generic_),
               updates, objc::Value());
  };
  const objc::Value good{objc::Array{objc::Value(objc::Id(update("/one.pkz")))}};
  // Shows that the shared arguments are acceptable, so each throw below is due to the one argument
  // that was changed.
  EXPECT_NO_THROW(make(localizer_.object(), objc::Value(fileManager_), good));
  EXPECT_THROW(make(objc::Value(), objc::Value(fileManager_), good), ns::Exception);
  EXPECT_THROW(make(localizer_.object(), objc::Value(), good), ns::Exception);
  // The list itself is valid here but holds a string in place of an update, so the elements have
  // to be checked too.
  EXPECT_THROW(make(localizer_.object(), objc::Value(fileManager_), objc::Value(objc::Array{objc::Value("x")})),
               ns::Exception);
  EXPECT_THROW(make(localizer_.object(), objc::Value(fileManager_), objc::Value("not a list")), ns::Exception);
}

// Uses no fixture, so neither the server nor the packages are set up. Each EXPECT_DEATH runs its
// call in a child process and matches the pattern against what that process wrote to standard
// error.
TEST(VXPluginUpdatesWindowControllerDeathTests, UnsupportedInitializersStopTheProgram) {
  const auto cls = objc::Value(objc::getClass("VXPluginUpdatesWindowController"));
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithWindow:", objc::Value()),
               "VXPluginUpdatesWindowController");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "init"), "VXPluginUpdatesWindowController");
}

TEST_F(VXPluginUpdatesWindowControllerTests, OnlyTheCurrentConnectionsReportCountsAndOneWithoutDataFails) {
  // The slow route keeps the real download open, so the reports sent by hand below are the ones
  // the controller has to judge.
  const auto controller = show({update("/slow.pkz")});
  driver_.click(controller->buttonUpdateAll());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.advanceClock(C::downloadStartDelaySeconds);
  ASSERT_TRUE(driver_.waitUntil([&] { return controller->currentConnection() != nullptr; }));
  const auto current = controller->currentConnection();

  const auto stranger = VXURLConnection::make(ns::URL::withString(server_.url("/one.pkz")));
  // This looks like a normal end, with data, no error and no cancel. What rules it out is the
  // connection it comes from.
  objc::send(objc::Value(controller), "urlConnection:didFinishWithData:error:wasCanceled:", objc::Value(stranger),
             objc::Value(ns::Data{}), objc::Value(), false);
  driver_.waitUntil([] { return false; }, 0.1);
  EXPECT_EQ(controller->currentConnection(), current) << "another connection's report changes nothing";
  EXPECT_FALSE(controller->window()->attachedSheet());

  // Now the right connection reports, but with null data and no error. That counts as a failure,
  // while the empty data object above is not null.
  objc::send(objc::Value(controller), "urlConnection:didFinishWithData:error:wasCanceled:", objc::Value(current),
             objc::Value(), objc::Value(), false);
  ASSERT_TRUE(driver_.waitUntil([&] { return controller->window()->attachedSheet() != nullptr; }));
  EXPECT_NE(sheetTexts(controller->window()->attachedSheet()).find("Details: Empty response received"), std::string::npos);
  EXPECT_TRUE(controller->buttonUpdateAll()->isEnabled());
}

TEST_F(VXPluginUpdatesWindowControllerTests, AFailureWhileTheWindowIsHiddenAsksApplicationModal) {
  const auto controller = show({update("/missing.pkz")});
  controller->window()->orderOut();
  bool answered = false;
  // Installed before the run starts, because a modal alert holds up the code that opened it until
  // a button is pressed.
  driver_.whenModal([&](const Ref<ns::Window>& window) {
    // The callback can come again while the alert is up, so the flag makes sure it is answered
    // once.
    if (answered || !window->isVisible()) return;
    answered = true;
    EXPECT_NE(sheetTexts(window).find("Details: Received response with status code 404 from server"), std::string::npos);
    // With a sheet the window is back in the preview state while the alert is still showing. Here
    // the alert has to be answered first.
    EXPECT_FALSE(controller->buttonUpdateAll()->isEnabled()) << "the preview state follows the alert";
    driver_.pressAlertButton(window, 0);
  });
  // Sent straight to the action, since the button sits in a window that is not on screen.
  objc::send(objc::Value(controller), "buttonUpdateAll_action:", objc::Value());
  ASSERT_TRUE(driver_.waitUntil([&] { return !controller->buttonUpdateAll()->isEnabled(); }));
  driver_.advanceClock(C::downloadStartDelaySeconds);
  ASSERT_TRUE(driver_.waitUntil([&] { return answered && controller->buttonUpdateAll()->isEnabled(); }, 20));
}

}  // namespace
