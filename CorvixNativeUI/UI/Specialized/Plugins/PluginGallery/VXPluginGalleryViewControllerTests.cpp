/*
 * Drives a real gallery controller in a window against a loopback HTTPS server and checks what
 * reaches a recording delegate, the log, the disk and a fake link opener. The fixture signs, packs
 * and serves small plug-ins, trusts its own certificates and puts the clock under the test's
 * control. A typical test shows the gallery, sets the answers for the confirmation sheets, makes a
 * request as the page's bridge would, and runs the main loop until the delegate or the log shows
 * the outcome. Files that reach the delegate stay on disk, so the tests remove them themselves.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/VXPluginGalleryViewController.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "CorvixNativeUI/Files/FileHash/VXObjCFileHash.h"
#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"
#include "Platform/AppKit/ControlAccentColor.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"
#include "Platform/Security/CodeSigning.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/FakeTools.h"
#include "testsupport/LoopbackHTTPSServer.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

// The managed program's side: what it was handed and asked, and its answers.
class RecordingGalleryDelegate final : public objc::Object, public VXPluginGalleryViewControllerDelegate {
 public:
  // The delegate is both a runtime object and a C++ implementation, so the gallery can hold it
  // like one that comes from the managed program.
  OBJC_OBJECT
  struct Alert {
    // The tests expect 0 for an alert titled Warning and 2 for one titled Error.
    std::uint64_t style;
    std::string title, message, button;
  };
  // No plug-in is ever reported as installed, so the page starts from an empty list.
  VXPluginInfoList installedPluginInfos(const VXPluginGalleryViewControllerRef&) override { return {}; }
  bool shouldContinueInstallingMultiplePlugins(const VXPluginGalleryViewControllerRef&, std::int64_t count) override {
    batchQuestions.push_back(count);
    return continueBatch;
  }
  bool installPluginAtFilePath(const VXPluginGalleryViewControllerRef&, const std::string& path) override {
    singles.push_back(path);
    // The bytes are read during the call, so a later check does not depend on the file still being
    // there.
    bytes.push_back(contents(path));
    return true;
  }
  bool installPluginsAtFilePaths(const VXPluginGalleryViewControllerRef&, const std::vector<std::string>& paths) override {
    batches.push_back(paths);
    // The contents are added in the order of the paths, so after a single batch bytes[i] belongs
    // to batches[0][i].
    for (const auto& path : paths) bytes.push_back(contents(path));
    return true;
  }
  void uninstallPluginsWithIDs(const VXPluginGalleryViewControllerRef&, const std::vector<ns::UUID>& ids) override {
    uninstalls.push_back(ids);
  }
  void showAlert(const VXPluginGalleryViewControllerRef&, std::uint64_t style, const std::string& title,
                 const std::string& message, const std::string& button) override {
    alerts.push_back({style, title, message, button});
  }
  // Reads the whole file without translating line ends. A file that cannot be opened gives an
  // empty string, which then fails a comparison with the served bytes.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The answer to the question before a silent batch; it is true from the start, so batches go
  // ahead.
  bool continueBatch = true;
  std::vector<std::int64_t> batchQuestions;
  std::vector<std::string> singles;
  std::vector<std::vector<std::string>> batches;
  std::vector<std::string> bytes;
  std::vector<std::vector<ns::UUID>> uninstalls;
  std::vector<Alert> alerts;
};

// Registers the class with the protocol's name, so the runtime knows it as a gallery delegate.
OBJC_CLASS(RecordingGalleryDelegate, "RecordingGalleryDelegate", .protocols = {"VXPluginGalleryViewControllerDelegate"});

namespace {

namespace fs = std::filesystem;
using namespace webkittest;
using objc::Ref;
using C = VXPluginGalleryViewController;

// Valid UUIDs that record() picks by index, so a request built by records() can name at most three
// plug-ins.
const char* const ids[] = {"6f9619ff-8b86-d011-b42d-00c04fc964ff", "0e984725-c51c-4bf4-9960-e1c80e27aba0",
                           "2b5f6b41-0c53-4b8e-9a5e-3d1f7c1b9a20"};

// Each test gets its own folder, server, certificates, log and delegate. The defaults, the accent
// color and the clock are shared by the process, which is why TearDown puts them back.
class VXPluginGalleryViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    tools_.add("xdg-open");
    // Both teams' authorities are made anchors. The foreign package thus has a signature with a
    // known issuer and has to be refused because of its team.
    std::ofstream(folder_ / "anchors.pem") << team_.ca << otherTeam_.ca;
    std::ofstream(folder_ / "tls.pem") << chain_.ca;
    // The signature check reads its anchors from this path, so the file is written first.
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(objc::Value((folder_ / "anchors.pem").string()),
                                                                    "CodeSignatureTrustAnchorsPath"));
    // The application is signed by the first team, and make() hands it to the gallery as the side
    // that packages are compared with.
    app_ = ns::Bundle::atPath(bundle(folder_ / "Corvix.app", &team_));
    // The body is captured by value, because the handler runs on the server long after the
    // caller's string is gone.
    const auto serve = [this](const std::string& route, const std::string& body) {
      server_.routes().Get(route, [body](const httplib::Request&, httplib::Response& r) {
        // Media types are compared without regard to case, so this spelling means the same as the
        // lower-case one used for /slow.pkz.
        r.set_content(body, "Application/Zip");
      });
    };
    good_ = package("Good", &team_);
    serve("/good.pkz", good_);
    serve("/second.pkz", package("Second", &team_));
    serve("/third.pkz", package("Third", &team_));
    // The same bytes as /good.pkz under an address with an apostrophe. The address travels through
    // JavaScript, where an unescaped apostrophe could end a string.
    serve("/it's.pkz", good_);
    serve("/unsigned.pkz", package("Unsigned", nullptr));
    serve("/foreign.pkz", package("Foreign", &otherTeam_));
    serve("/altered.pkz", package("Altered", &team_, true));
    serve("/garbage.pkz", std::string("PK\x03\x04 but nothing after", 26));
    // Holds its answer back until a test sets released_, which keeps a download running for as
    // long as the test needs to cancel it or drop the gallery.
    server_.routes().Get("/slow.pkz", [this](const httplib::Request&, httplib::Response& r) {
      while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      r.set_content(good_, "application/zip");
    });
    server_.start();
    // From here timers move when a test advances the clock, so the delays can be checked to a
    // hundredth of a second without waiting.
    ns::Clock::shared().useVirtualTime(true);
    parent_->makeKeyAndOrderFront();
  }
  void TearDown() override {
    // Comes first so that a /slow.pkz handler that is still waiting can finish before the server
    // goes away, also when a test stopped early.
    released_ = true;
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath");
    ns::setControlAccentColor(nullptr);
    ns::Clock::shared().reset();
  }

  // Builds a minimal bundle and signs it last, since the signature has to cover the files already
  // written. A null signer leaves it unsigned.
  static fs::path bundle(const fs::path& path, const TestCertificates::CodeSigning* signer) {
    fs::create_directories(path / "Contents" / "MacOS");
    std::ofstream(path / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>";
    // The code file holds the bundle's own name, such as Good.plugin, so packages with different
    // names differ in their bytes.
    std::ofstream(path / "Contents" / "MacOS" / "code") << path.filename().string();
    if (signer) {
      EXPECT_TRUE(ns::codesigning::signBundle(path, signer->identity, false));
    }
    return path;
  }
  // Builds a plug-in in a source folder of its own, zips that folder and returns the archive's
  // bytes, which the server then sends.
  std::string package(const std::string& name, const TestCertificates::CodeSigning* signer, bool altered = false) {
    const auto source = folder_ / ("source-" + name);
    const auto plugin = bundle(source / (name + ".plugin"), signer);
    // Appending after signing leaves the signature in place but makes it disagree with the code
    // file.
    if (altered) std::ofstream(plugin / "Contents" / "MacOS" / "code", std::ios::app) << "changed";
    const auto path = (folder_ / (name + ".pkz")).string();
    EXPECT_TRUE(VXPluginBundleUtils::shared()->createZIPBundleAtPath(path, source.string()));
    return RecordingGalleryDelegate::contents(path);
  }

  // Creates a gallery without showing it, for tests that look at the time before its page has
  // loaded.
  Ref<C> make(const std::string& version = "6.1.0.5") {
    auto controller = std::make_shared<C>();
    // The server's root is the base for plug-in addresses. Requests that use the server's own
    // address are accepted, while plain HTTP or another host name is refused.
    controller->initWithLogger(logger_, localizer_.localizer(), std::make_shared<VXFileManager>(), icon_, version,
                               ns::URL::withString("https://example.com/plugins"),
                               ns::URL::withString(server_.url("/")), false);
    // Both calls come before the view is used, so the gallery has its comparison application and
    // its delegate when the page starts to ask.
    controller->setPackageCheckApplication(app_);
    controller->setDelegate(delegate_);
    return controller;
  }
  // The gallery shown in the parent window, its page loaded and given its start data.
  Ref<C> shown(const std::string& version = "6.1.0.5") {
    auto controller = make(version);
    parent_->setContentView(controller->view());
    controller->viewDidAppear();
    const auto web = controller->webView();
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] {
      // The loading state is tested first, so no script is run in a page that is still being
      // replaced.
      if (web->isLoading()) return false;
      // The page marks its body once it has been given its start data. A script without a result
      // counts as not ready, and the loop tries again.
      const auto marked = evaluate(*web, "document.body && document.body.dataset.initialized === 'yes'");
      return marked && marked->value.boolValue();
    }, patience)) << "the page never got its start data";
    return controller;
  }

  // The doubled braces are literal braces for fmt. Index 1 gives the second ID in both places, the
  // name P1, and the path as the update address.
  std::string record(int index, const std::string& path) const {
    return fmt::format(R"({{"ID":"{0}","PluginVersion":"1.0","ExtendedPluginInfo":{{"ID":"{0}","Name":"P{1}",)"
                       R"("Version":"1.0","UpdateURL":"{2}"}}}})",
                       ids[index], index, path);
  }
  // Joins the records into a JSON array with commas between them: two paths give [r0,r1] and no
  // path gives [].
  std::string records(const std::vector<std::string>& paths) const {
    std::string json = "[";
    for (std::size_t i = 0; i < paths.size(); ++i) json += (i ? "," : "") + record(static_cast<int>(i), paths[i]);
    return json + "]";
  }
  // Answers each confirmation sheet in turn.
  void answerSheets(std::vector<bool> answers) {
    // The handler outlives this call, so the answers and the list of seen sheets are shared with
    // it instead of living on the stack.
    auto remaining = std::make_shared<std::deque<bool>>(answers.begin(), answers.end());
    // The responder hears a sheet both when it is shown and when its session begins.
    auto answered = std::make_shared<std::vector<objc::Weak<VXPluginInstallWindowController>>>();
    // Without the list of sheets already answered, one sheet would use up two answers and be
    // counted twice.
    driver_.whenModal([this, remaining, answered](const Ref<ns::Window>& window) {
      const auto sheet = std::dynamic_pointer_cast<VXPluginInstallWindowController>(window->windowController());
      // The progress sheet needs no answer.
      if (!sheet) return;
      // The list holds weak references, so remembering a sheet does not keep it alive.
      if (std::ranges::any_of(*answered, [&](const auto& weak) { return weak.lock() == sheet; })) return;
      answered->push_back(sheet);
      ++sheetsShown_;
      // When the answers run out, further sheets are cancelled. An unexpected question therefore
      // shows up in sheetsShown_ and installs nothing.
      const bool yes = !remaining->empty() && remaining->front();
      if (!remaining->empty()) remaining->pop_front();
      driver_.click(yes ? sheet->buttonInstall() : sheet->buttonCancel());
    });
  }
  // True once neither a download nor the progress panel is left, false if patience runs out first.
  // An idle gallery also counts as settled, so tests whose download starts through the page wait
  // for the delegate first.
  bool settle(C& controller) {
    return ns::RunLoop::main().runUntil(
        [&] { return !controller.currentURLConnection() && !controller.progressPanelController(); }, patience);
  }
  // Reads the temporary files' paths back from the log, in the order they were written, which also
  // gives the paths of files that never reach the delegate.
  std::vector<std::string> written() const {
    std::vector<std::string> paths;
    for (const auto& entry : logger_->entries())
      if (entry.message.starts_with("Going to write temporary plugin bundle file to \""))
        paths.push_back(entry.message.substr(entry.message.find('"') + 1, entry.message.size() - entry.message.find('"') - 2));
    return paths;
  }
  // The whole message has to match. An entry's details are a separate field and are not compared.
  bool logged(const std::string& message) const {
    for (const auto& entry : logger_->entries())
      if (entry.message == message) return true;
    return false;
  }

  // Members are built from top to bottom and some use earlier ones: certFile_ needs folder_, and
  // server_ needs chain_.
  FakeTools tools_;
  UserDriver driver_{30};
  TemporaryFolder folder_;
  // A proxy set in the environment must not come between the gallery and the loopback server.
  ScopedEnvironmentVariable noProxy_{"no_proxy", "*"};
  // Names the file before SetUp writes it, and makes the server's certificate chain one that the
  // download accepts.
  ScopedEnvironmentVariable certFile_{"SSL_CERT_FILE", (folder_ / "tls.pem").c_str()};
  TestCertificates::Chain chain_ = TestCertificates::makeChain("127.0.0.1");
  LoopbackHTTPSServer server_{chain_.leaf + chain_.intermediate, chain_.leafKey};
  TestCertificates::CodeSigning team_ = TestCertificates::makeCodeSigning({.team = "TEAM123"});
  TestCertificates::CodeSigning otherTeam_ = TestCertificates::makeCodeSigning({.team = "OTHER99"});
  Ref<ns::Bundle> app_;
  std::string good_;
  // Atomic because the test sets it while a server handler polls it from another thread.
  std::atomic<bool> released_ = false;
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  RecordingLocalizer localizer_;
  // The fixture owns the delegate, so its records can still be read after a gallery has been
  // released.
  Ref<RecordingGalleryDelegate> delegate_ = std::make_shared<RecordingGalleryDelegate>();
  Ref<ns::Image> icon_ = ns::Image::make({32, 32});
  Ref<ns::Window> parent_ = ns::Window::make({100, 100, 900, 600});
  // Counts distinct confirmation sheets over the whole test; a new call of answerSheets does not
  // reset it.
  int sheetsShown_ = 0;
};

TEST_F(VXPluginGalleryViewControllerTests, ThePageAddressCarriesVersionLanguageAndAccent) {
  // Set before the gallery is shown, because the accent goes into the address when the page is
  // loaded. Full red becomes FF0000.
  ns::setControlAccentColor(ns::Color::makeSRGB(1, 0, 0, 1));
  const auto controller = shown("6.1 beta");
  const auto url = controller->webView()->url();
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->isFileURL());
  EXPECT_EQ(fs::path(url->path()).filename(), "index.html");
  EXPECT_TRUE(fs::exists(controller->htmlDirectoryPath() / "index.html"));
  const auto text = url->absoluteString();
  // The space in the version must arrive as %20. The language's value depends on the machine, so
  // the check stops at its name.
  EXPECT_NE(text.find("?appVersion=6.1%20beta&language="), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("&accentColor=FF0000")) << text;
}

TEST_F(VXPluginGalleryViewControllerTests, ThePageIsRevealedOnceAndReloadsForTheAccentOnlyAfterwards) {
  const auto controller = shown();
  const auto web = controller->webView();
  EXPECT_EQ(web->alphaValue(), 1.0) << "the finish reveals the page";
  EXPECT_FALSE(controller->progressIndicator()->isAnimating());
  // Each load writes one such line, so counting them shows reloads that the view itself would not
  // reveal.
  const auto loads = [&] {
    std::size_t count = 0;
    for (const auto& entry : logger_->entries()) count += entry.message == "Loading plugin gallery web view";
    return count;
  };
  EXPECT_EQ(loads(), 1u);
  ns::setControlAccentColor(ns::Color::makeSRGB(0, 1, 0, 1));
  ns::DistributedNotificationCenter::defaultCenter()->post(C::appleColorPreferencesChangedNotificationName);
  // The main loop has not run since the notification, so the reload is started while the
  // notification is being delivered.
  EXPECT_EQ(loads(), 2u);
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] { return web->url() && web->url()->absoluteString().ends_with("accentColor=00FF00"); }, patience));
  // One second is the delay of the fallback that reveals a page which never finishes, so this is
  // when a leftover timer would fire.
  ns::Clock::shared().advance(1.0);
  EXPECT_EQ(loads(), 2u) << "the fallback after the finish reveals nothing more";
}

TEST_F(VXPluginGalleryViewControllerTests, BeforeTheRevealTheAccentChangesNothingAndTheFallbackRevealsAfterASecond) {
  // Uses make() and not shown(), and never runs the main loop, so the page cannot finish and the
  // fallback is left to reveal it.
  auto early = make();
  parent_->setContentView(early->view());
  early->viewDidAppear();
  EXPECT_EQ(early->webView()->alphaValue(), 0.0);
  ns::DistributedNotificationCenter::defaultCenter()->post(C::appleColorPreferencesChangedNotificationName);
  std::size_t loads = 0;
  for (const auto& entry : logger_->entries()) loads += entry.message == "Loading plugin gallery web view";
  // The one load is the first. A page not yet revealed is not loaded again for a new accent.
  EXPECT_EQ(loads, 1u);
  // 0.99 and then 0.01 enclose the delay from both sides: the page is still hidden just before one
  // second and visible exactly at it.
  ns::Clock::shared().advance(0.99);
  EXPECT_EQ(early->webView()->alphaValue(), 0.0);
  ns::Clock::shared().advance(0.01);
  EXPECT_EQ(early->webView()->alphaValue(), 1.0);
}

TEST_F(VXPluginGalleryViewControllerTests, ReleasingTheGalleryFreesBridgeControllerAndWebView) {
  objc::Weak<C> controller;
  objc::Weak<VXPluginGalleryJavaScriptProxy> proxy;
  objc::Weak<ns::WKWebView> web;
  {
    auto gallery = shown();
    controller = gallery;
    proxy = gallery->javaScriptProxy();
    web = gallery->webView();
    // The window holds the gallery's view, so the view has to be replaced before the local
    // reference goes out of scope.
    parent_->setContentView(ns::View::make());
  }
  EXPECT_TRUE(controller.expired());
  EXPECT_TRUE(proxy.expired());
  // The controller and the bridge must be gone at once, but the web view may need some turns of
  // the main loop to let go.
  ns::RunLoop::main().runUntil([&] { return web.expired(); }, patience);
  EXPECT_TRUE(web.expired());
  // Posted with no gallery left: an observer still registered would now be called for a released
  // object.
  ns::DistributedNotificationCenter::defaultCenter()->post(C::appleColorPreferencesChangedNotificationName);
}

TEST_F(VXPluginGalleryViewControllerTests, ReleasingTheGalleryMidDownloadDetachesItsDownloadAndRetiresBridgeAndWebView) {
  // Strong references on purpose, so that the parts can be examined after their gallery is gone.
  // The gallery itself is held weakly.
  Ref<VXURLConnection> connection;
  Ref<VXPluginGalleryJavaScriptProxy> proxy;
  Ref<ns::WKWebView> web;
  objc::Weak<C> controller;
  {
    auto gallery = shown();
    controller = gallery;
    gallery->installPluginsWithJSON(*gallery->javaScriptProxy(),
                                    records({server_.url("/good.pkz"), server_.url("/slow.pkz")}), true);
    // One written file means that the first download is complete and the second is waiting at
    // /slow.pkz.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return written().size() == 1; }, patience));
    connection = gallery->currentURLConnection();
    proxy = gallery->javaScriptProxy();
    web = gallery->webView();
    // One handler is registered per message name while the gallery lives, which gives the later
    // check for an empty list its meaning.
    EXPECT_EQ(web->configuration()->userContentController()->handlers().size(), std::size(VXPluginGalleryJavaScriptProxy::messageNames));
    parent_->setContentView(ns::View::make());
  }
  // A progress report running on the download's queue holds the gallery until the main loop lets it go.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return controller.expired(); }, patience))
      << "the download, the bridge and the web view do not keep the gallery";
  // The download outlives the gallery here, so its delegate must be cleared or its reports would
  // go to a released object.
  EXPECT_EQ(connection->delegate(), nullptr);
  EXPECT_TRUE(web->configuration()->userContentController()->handlers().empty()) << "the handlers held the bridge";
  EXPECT_TRUE(web->configuration()->userContentController()->userScripts().empty());
  EXPECT_EQ(web->navigationDelegate(), nullptr);
  EXPECT_FALSE(web->isLoading());

  EXPECT_FALSE(fs::exists(written()[0])) << "a file never handed over is deleted";
  EXPECT_EQ(parent_->attachedSheet(), nullptr) << "the progress sheet is ended";

  // The detached download still ends, but reaches nobody and writes nothing.
  released_ = true;
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !connection->runningTask(); }, patience));
  // The task's end does not mean that its reports have been delivered, so these are waited for
  // before the checks that nothing happened.
  connection->waitForQueuedReports();
  ns::DistributedNotificationCenter::defaultCenter()->post(C::appleColorPreferencesChangedNotificationName);
  // Still the one file from before the release: the bytes of the second download were not saved.
  EXPECT_EQ(written().size(), 1u);
  EXPECT_TRUE(delegate_->batches.empty());
  EXPECT_TRUE(delegate_->alerts.empty());
  std::size_t loads = 0;
  for (const auto& entry : logger_->entries()) loads += entry.message == "Loading plugin gallery web view";
  EXPECT_EQ(loads, 1u);

  const objc::Weak<VXPluginGalleryJavaScriptProxy> weakProxy = proxy;
  const objc::Weak<ns::WKWebView> weakWeb = web;
  // With the test's own references dropped, both objects must go, which shows that nothing else
  // was keeping them.
  proxy.reset();
  web.reset();
  EXPECT_TRUE(weakProxy.expired());
  ns::RunLoop::main().runUntil([&] { return weakWeb.expired(); }, patience);
  EXPECT_TRUE(weakWeb.expired());
}

TEST_F(VXPluginGalleryViewControllerTests, ASignedPackageReachesTheDelegateWithItsBytesAndHash) {
  const auto controller = shown();
  answerSheets({true});
  // The last argument is false, so the install is not silent and a confirmation sheet comes first.
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({server_.url("/good.pkz")}), false);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !delegate_->singles.empty(); }, patience));
  ASSERT_TRUE(settle(*controller));
  EXPECT_EQ(sheetsShown_, 1);
  EXPECT_TRUE(delegate_->singles[0].ends_with(".pkz")) << delegate_->singles[0];
  EXPECT_EQ(delegate_->bytes[0], good_);
  EXPECT_TRUE(logged("Going to download: " + server_.url("/good.pkz")));
  // The hash is computed again from the handed-over file, so that file must still exist after the
  // gallery has settled. A failed hash becomes a question mark and fails the comparison.
  EXPECT_TRUE(logged("SHA1 hash of downloaded plugin bundle: \"" +
                     VXObjCFileHash::sha1HashOfFileAtPath(delegate_->singles[0]).value_or("?") + "\""));
  EXPECT_TRUE(delegate_->alerts.empty());
  fs::remove(delegate_->singles[0]);
}

TEST_F(VXPluginGalleryViewControllerTests, PackagesThatFailTheCheckOrComeFromElsewhereAreNotHandedOver) {
  const auto controller = shown();
  // Four different reasons to refuse: no signature, the signature of another team, code changed
  // after signing, and data that is no usable archive.
  for (const char* path : {"/unsigned.pkz", "/foreign.pkz", "/altered.pkz", "/garbage.pkz"}) {
    SCOPED_TRACE(path);
    answerSheets({true});
    // Cleared in each round, because the wait below ends at the first alert and an old one would
    // end it too early.
    delegate_->alerts.clear();
    controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({server_.url(path)}), true);
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !delegate_->alerts.empty(); }, patience));
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(delegate_->alerts[0].style, 2u);
    EXPECT_EQ(delegate_->alerts[0].title, "Error");
    EXPECT_EQ(delegate_->alerts[0].message, "The Plugin could not be verified and was not installed.");
  }
  EXPECT_TRUE(delegate_->singles.empty());
  // All four were downloaded and written before the check refused them, and the next line makes
  // sure that none of the files is left.
  EXPECT_EQ(written().size(), 4u);
  for (const auto& path : written()) EXPECT_FALSE(fs::exists(path)) << path;

  // Plain HTTP and other hosts are not even fetched.
  const auto before = logger_->entries().size();
  // Both addresses point to the same server and an existing package. What differs is the scheme in
  // one and the host name in the other.
  for (const std::string& address : {"http://127.0.0.1:" + std::to_string(server_.port()) + "/good.pkz",
                                    server_.url("/good.pkz", "localhost")})
    controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({address}), true);
  EXPECT_EQ(controller->currentURLConnection(), nullptr);
  EXPECT_GT(logger_->entries().size(), before);
  EXPECT_TRUE(delegate_->singles.empty());
}

TEST_F(VXPluginGalleryViewControllerTests, ASilentBatchCountsItsFilesAndHandsAllOverInOrder) {
  const auto controller = shown();
  controller->installPluginsWithJSON(*controller->javaScriptProxy(),
                                     records({server_.url("/good.pkz"), server_.url("/second.pkz"),
                                              server_.url("/third.pkz")}),
                                     true);
  // The question is asked once, with the number of files, before installPluginsWithJSON returns.
  EXPECT_EQ(delegate_->batchQuestions, (std::vector<std::int64_t>{3}));
  ASSERT_TRUE(settle(*controller));
  ASSERT_EQ(delegate_->batches.size(), 1u);
  const auto& paths = delegate_->batches[0];
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(delegate_->bytes[0], good_);
  // The second package holds another name in its code file, so different bytes at this place
  // confirm the order of the hand-over.
  EXPECT_NE(delegate_->bytes[1], good_);
  const auto keys = localizer_.keys();
  // The progress text is looked up by its untranslated key once per file, hence three times for
  // three files.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Downloading {0}/{1} Plugin(s) ..."), 3);
  EXPECT_EQ(sheetsShown_, 0) << "a silent batch asks nobody";
  for (const auto& path : paths) fs::remove(path);
}

TEST_F(VXPluginGalleryViewControllerTests, CancellingABatchsSecondDownloadHandsNothingOverAndLeavesNoFile) {
  const auto controller = shown();
  controller->installPluginsWithJSON(*controller->javaScriptProxy(),
                                     records({server_.url("/good.pkz"), server_.url("/slow.pkz")}), true);
  // Cancelling has to hit the second download, so the test waits until the first file is on disk.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return written().size() == 1; }, patience));
  const auto panel = controller->progressPanelController();
  ASSERT_TRUE(panel);
  panel->buttonCancel_Action({});
  ASSERT_TRUE(settle(*controller));
  // Set after the gallery has settled, which shows that cancelling does not wait for the server's
  // answer.
  released_ = true;
  EXPECT_TRUE(delegate_->batches.empty());
  EXPECT_TRUE(delegate_->alerts.empty());
  // The first file was complete, but a batch is handed over as a whole or not at all, so it is
  // deleted as well.
  EXPECT_FALSE(fs::exists(written()[0]));
  std::size_t outcomes = 0;
  for (const auto& entry : logger_->entries()) outcomes += entry.message == "Download was cancelled by the user";
  // Exactly one entry: the cancelled batch must not report its end a second time.
  EXPECT_EQ(outcomes, 1u);
}

TEST_F(VXPluginGalleryViewControllerTests, AFailedDownloadEndsInTheWarningNamingTheStatus) {
  const auto controller = shown();
  controller->installPluginsWithJSON(*controller->javaScriptProxy(),
                                     records({server_.url("/missing.pkz"), server_.url("/good.pkz")}), true);
  ASSERT_TRUE(settle(*controller));
  ASSERT_EQ(delegate_->alerts.size(), 1u);
  EXPECT_EQ(delegate_->alerts[0].style, 0u);
  EXPECT_EQ(delegate_->alerts[0].title, "Warning");
  EXPECT_NE(delegate_->alerts[0].message.find("404"), std::string::npos) << delegate_->alerts[0].message;
  EXPECT_TRUE(delegate_->batches.empty());
}

TEST_F(VXPluginGalleryViewControllerTests, ConfirmedInstallsDownloadInTurnAndDeclinedOnesAreSkipped) {
  const auto controller = shown();
  answerSheets({true, false, true});
  controller->installPluginsWithJSON(*controller->javaScriptProxy(),
                                     records({server_.url("/good.pkz"), server_.url("/second.pkz"),
                                              server_.url("/it's.pkz")}),
                                     false);
  // Checked right after the call, without running the main loop, so the three questions are asked
  // one after another inside the call.
  EXPECT_EQ(sheetsShown_, 3) << "every plug-in is confirmed before anything is fetched";
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delegate_->singles.size() == 2; }, patience));
  ASSERT_TRUE(settle(*controller));
  // The first and third addresses serve the same bytes. The declined second package has different
  // ones and would show up here.
  EXPECT_EQ(delegate_->bytes, (std::vector<std::string>{good_, good_})) << "the first and the quoted address";
  EXPECT_TRUE(logged("Going to download: " + server_.url("/it's.pkz")));
  for (const auto& path : delegate_->singles) fs::remove(path);

  // One silent install asks nobody and goes through the page.
  delegate_->singles.clear();
  // A silent request for one plug-in arrives as a single and not as a batch, so the delegate gets
  // no batch question.
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({server_.url("/good.pkz")}), true);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delegate_->singles.size() == 1; }, patience));
  EXPECT_EQ(sheetsShown_, 3);
  EXPECT_TRUE(delegate_->batchQuestions.empty());
  fs::remove(delegate_->singles[0]);
}

TEST_F(VXPluginGalleryViewControllerTests, APageThatTakesNoAddressEndsTheQueue) {
  const auto controller = shown();
  // Takes away the object through which the gallery gives the page its download addresses.
  evaluate(*controller->webView(), "window.corvaneAppProxy = undefined; 'ok'");
  answerSheets({true, true});
  controller->installPluginsWithJSON(*controller->javaScriptProxy(),
                                     records({server_.url("/good.pkz"), server_.url("/second.pkz")}), false);
  // Both sheets still appear, since the confirmations come before the first address is given to
  // the page.
  EXPECT_EQ(sheetsShown_, 2);
  EXPECT_TRUE(logged("The plugin gallery page did not take a download address"));
  EXPECT_EQ(controller->currentURLConnection(), nullptr);
  // The queue is empty again, so the next request runs.
  evaluate(*controller->webView(), "window.corvaneAppProxy = { navigateTo(u) { window.location.href = u; return 'ok'; } }; 'ok'");
  answerSheets({true});
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({server_.url("/good.pkz")}), false);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delegate_->singles.size() == 1; }, patience));
  fs::remove(delegate_->singles[0]);
}

TEST_F(VXPluginGalleryViewControllerTests, APageThatAnswersButNeverNavigatesEndsTheQueueAfterABound) {
  const auto controller = shown();
  const auto web = controller->webView();
  const std::string timedOut = "The plugin gallery page did not navigate to a download address";
  // Keeps the page's own object under another name for later and replaces it with one that accepts
  // an address but never navigates.
  evaluate(*web, "window.ownProxy = window.corvaneAppProxy; window.corvaneAppProxy = { navigateTo(u) { return 'ok'; } }; 'ok'");
  answerSheets({true, true});
  const auto two = records({server_.url("/good.pkz"), server_.url("/second.pkz")});
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), two, false);
  EXPECT_EQ(sheetsShown_, 2);
  // Just short of the bound the queue is still busy, so the next request is refused and adds
  // nothing to it.
  ns::Clock::shared().advance(C::pageNavigationTimeoutSeconds - 0.01);
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), two, false);
  EXPECT_TRUE(logged("Ignored a plugin request while downloads are running"));
  EXPECT_FALSE(logged(timedOut));
  ns::Clock::shared().advance(0.01);
  // The last hundredth reaches the bound exactly, and the queue is given up at that moment.
  EXPECT_TRUE(logged(timedOut));
  std::size_t calls = 0;
  // The address is in the entry's details, so this counts the script calls that passed one to the
  // page. Two plug-ins were confirmed, but one call was made.
  for (const auto& entry : logger_->entries()) calls += entry.message == "Calling js" && entry.details.find("navigateTo") != std::string::npos;
  EXPECT_EQ(calls, 1u) << "the second plug-in was dropped with the queue";

  // The queue is free again; a page that does navigate is not cut off by the bound.
  evaluate(*web, "window.corvaneAppProxy = window.ownProxy; 'ok'");
  answerSheets({true});
  controller->installPluginsWithJSON(*controller->javaScriptProxy(), records({server_.url("/good.pkz")}), false);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delegate_->singles.size() == 1; }, patience));
  // Advances by the whole bound after a navigation that worked. The count of time-outs stays at
  // the one from before, so the timer no longer acts.
  ns::Clock::shared().advance(C::pageNavigationTimeoutSeconds);
  std::size_t endings = 0;
  for (const auto& entry : logger_->entries()) endings += entry.message == timedOut;
  EXPECT_EQ(endings, 1u);
  fs::remove(delegate_->singles[0]);
}

TEST_F(VXPluginGalleryViewControllerTests, DecliningOneUninstallUninstallsNothing) {
  const auto controller = shown();
  const auto json = records({server_.url("/a.pkz"), server_.url("/b.pkz"), server_.url("/c.pkz")});
  // The third answer is never used, because the first refusal ends the questions.
  answerSheets({true, false, true});
  controller->uninstallPluginsWithJSON(*controller->javaScriptProxy(), json);
  EXPECT_EQ(sheetsShown_, 2) << "the third is not asked";
  EXPECT_TRUE(delegate_->uninstalls.empty());

  answerSheets({true, true, true});
  controller->uninstallPluginsWithJSON(*controller->javaScriptProxy(), json);
  ASSERT_EQ(delegate_->uninstalls.size(), 1u);
  // The IDs go to the delegate in one call and in the order of the request, so index 1 must be the
  // second ID.
  EXPECT_EQ(delegate_->uninstalls[0].size(), 3u);
  EXPECT_EQ(delegate_->uninstalls[0][1], *ns::UUID::fromString(ids[1]));
}

TEST_F(VXPluginGalleryViewControllerTests, ARequestArrivingWhileAnotherIsHandledIsRefused) {
  const auto controller = shown();
  const auto json = records({server_.url("/a.pkz")});
  // The responder hears a sheet more than once, so this flag makes the inner requests run a single
  // time.
  bool nested = false;
  driver_.whenModal([&](const Ref<ns::Window>& window) {
    const auto sheet = std::dynamic_pointer_cast<VXPluginInstallWindowController>(window->windowController());
    if (!sheet || nested) return;
    nested = true;
    // The page asks again while the user still looks at the first question.
    controller->uninstallPluginsWithJSON(*controller->javaScriptProxy(), json);
    controller->installPluginsWithJSON(*controller->javaScriptProxy(), json, true);
    // Cancels the outer request too, so an uninstall that reached the delegate could come from
    // nothing but an inner request that was let through.
    driver_.click(sheet->buttonCancel());
  });
  controller->uninstallPluginsWithJSON(*controller->javaScriptProxy(), json);
  EXPECT_TRUE(nested);
  EXPECT_TRUE(logged("Ignored a request to uninstall plugins while another request is handled"));
  EXPECT_TRUE(logged("Ignored a request to install plugins while another request is handled"));
  EXPECT_TRUE(delegate_->uninstalls.empty());
  EXPECT_EQ(controller->currentURLConnection(), nullptr);
}

TEST_F(VXPluginGalleryViewControllerTests, BadRequestsAreLoggedAndIgnored) {
  const auto controller = shown();
  std::string many = "[";
  // Ten thousand well-formed records whose IDs are not UUIDs, so they get past the JSON parser but
  // not past the reading of the IDs.
  for (int i = 0; i < 10000; ++i) many += (i ? "," : "") + std::string(R"({"ID":"not a uuid","PluginVersion":"1"})");
  many += "]";
  // 1 << 20 gives an ID of 1,048,576 characters.
  const std::string huge(1 << 20, 'x');
  // Also an object in place of an array, text that is no JSON, and an array of numbers. Each goes
  // through install, update and uninstall.
  for (const std::string& json : {std::string(R"({"ID":"x"})"), std::string("not json"), many,
                                  R"([{"ID":")" + huge + R"(","PluginVersion":"1"}])", std::string("[1,2]")}) {
    controller->installPluginsWithJSON(*controller->javaScriptProxy(), json, false);
    controller->updatePluginsWithJSON(*controller->javaScriptProxy(), json);
    controller->uninstallPluginsWithJSON(*controller->javaScriptProxy(), json);
  }
  EXPECT_EQ(sheetsShown_, 0);
  EXPECT_EQ(controller->currentURLConnection(), nullptr);
  EXPECT_TRUE(logged("An error occurred while decoding plugin infos from JSON"));
  // An alert asked for by the page reaches the delegate with style 0 and its text unchanged.
  controller->showAlert(*controller->javaScriptProxy(), "T", "M", "B");
  ASSERT_EQ(delegate_->alerts.size(), 1u);
  EXPECT_EQ(delegate_->alerts[0].style, 0u);
  EXPECT_EQ(delegate_->alerts[0].message, "M");

  const auto bare = std::make_shared<C>();
  // A gallery without a logger is refused with an exception when it is initialised.
  EXPECT_THROW(bare->initWithLogger(nullptr, localizer_.localizer(), std::make_shared<VXFileManager>(), icon_, "1",
                                    ns::URL::withString("https://a/"), ns::URL::withString("https://a/"), false),
               ns::Exception);
}

TEST_F(VXPluginGalleryViewControllerTests, LinksLeaveOnlyForTheWebAndMail) {
  const auto controller = shown();
  const auto web = controller->webView();
  // Links that ask for a new window: only web and mail addresses reach the opener.
  for (const char* address : {"https://example.com/x", "mailto:a@example.com", "file:///etc/passwd", "ftp://example.com/"}) {
    const auto action = std::make_shared<ns::WKNavigationAction>(
        ns::URLRequest::make(ns::URL::withString(address)), ns::WKNavigationAction::NavigationType::linkActivated,
        nullptr, nullptr, 0, 0, true);
    // Starts empty, so a gallery that never answers fails the comparison just like one that allows
    // the navigation.
    std::optional<ns::WKNavigationAction::Policy> policy;
    controller->decidePolicyForNavigationAction(web, action, [&](auto decided) { policy = decided; });
    EXPECT_EQ(policy, ns::WKNavigationAction::Policy::cancel) << address;
  }
  // The page's own window going elsewhere: the browser gets web addresses, the view stays.
  evaluate(*web, "window.location.href = 'https://example.com/elsewhere'; 'ok'");
  // Three calls are expected: the web link, the mail link and the page's own navigation. A call
  // for the file or ftp address would break the comparison below.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return tools_.calls("xdg-open").size() >= 3; }, patience));
  std::vector<std::vector<std::string>> opened;
  for (const auto& call : tools_.calls("xdg-open")) opened.push_back(call.arguments);
  // The opener runs in processes of its own, so the calls may land in any order.
  std::ranges::sort(opened);
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{
                        {"https://example.com/elsewhere"}, {"https://example.com/x"}, {"mailto:a@example.com"}}));
  EXPECT_TRUE(web->url()->isFileURL()) << "the gallery stays on its page";
}

TEST_F(VXPluginGalleryViewControllerTests, TheManagedProgramMakesTheGalleryByNameWithAForeignDelegate) {
  std::vector<std::string> selectors;
  // Answers each selector with an empty array. That is a valid list of installed plug-ins, and an
  // alert needs no result.
  const auto foreign = objc::ForeignObject::make(
      {"VXPluginGalleryViewControllerDelegate"}, [&](objc::Selector selector, std::span<const objc::Value>) {
        selectors.emplace_back(selector.name());
        return objc::Value(objc::Array{});
      });
  const auto cls = objc::Value(objc::getClass("VXPluginGalleryViewController"));
  // Allocates and initialises by class and selector name, so a changed selector fails here
  // although the C++ tests would still compile.
  const auto gallery =
      objc::send(objc::send(cls, "alloc"),
                 "initWithLogger:localizer:fileManager:pluginFallbackIcon:appVersionString:featuresAllPluginsWebsiteURL:"
                 "pluginsBaseURL:enableURLConnectionLogging:",
                 objc::Value(logger_), localizer_.object(), objc::Value(std::make_shared<VXFileManager>()),
                 objc::Value(icon_), "6.1", objc::Value(ns::URL::withString("https://example.com/all")),
                 objc::Value(ns::URL::withString(server_.url("/"))), false);
  ASSERT_FALSE(gallery.isNil());
  objc::send(gallery, "setDelegate:", objc::Value(foreign));
  // The object made by name is the native controller itself, so its C++ members can be used from
  // here on.
  const auto native = std::dynamic_pointer_cast<C>(*gallery.object());
  ASSERT_TRUE(native);
  parent_->setContentView(native->view());
  // Showing the view is enough to make the page ask for the installed plug-ins, which must be the
  // first call to the delegate.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !selectors.empty(); }, patience));
  EXPECT_EQ(selectors[0], "pluginGalleryViewControllerInstalledPluginInfos:");
  native->showAlert(*native->javaScriptProxy(), "T", "M", "B");
  EXPECT_EQ(selectors.back(), "pluginGalleryViewController:showAlertWithStyle:title:message:defaultButton:");
  EXPECT_TRUE(vx_protocol_exists("VXPluginGalleryViewControllerDelegate"));
}

}  // namespace
