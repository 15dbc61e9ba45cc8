/*
 * Drives the controller through a real web view, with a recording logger and a foreign object as
 * delegate. The fixture writes a small page to a temporary folder, make() builds a controller for
 * a given file, and shown() also puts its view in a window and waits for the page. The tests then
 * read the page back by script and count the delegate's calls. The system version is changed for
 * the whole process, so the fixture puts it back after each test.
 */
#include "CorvixNativeUI/UI/Specialized/GettingStarted/VXGettingStartedViewController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;
using objc::Ref;
using C = VXGettingStartedViewController;

// Each element serves a check: the image needs the base folder, the doubled entity shows that
// every occurrence is replaced, the plain quotes and the lower-case word must stay, and the
// upper-case fragment needs matching without regard to case.
const char* const page =
    "<html><body><img src=\"images/logo.png\">"
    "<p id=\"entity\">Open &quot;Preferences&quot; and &quot;Preferences&quot;</p>"
    "<p id=\"plain\">\"Preferences\" and &quot;preferences&quot;</p>"
    "<a id=\"plugins\" href=\"index.html#PLUGINS\">Plug-ins</a></body></html>";

class VXGettingStartedViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    std::ofstream(folder_ / "index.html") << page;
    // Shared with the delegate's block, which holds its own reference to the counter.
    calls_ = std::make_shared<int>(0);
    delegate_ = objc::ForeignObject::make({"VXGettingStartedViewControllerDelegate"},
                                          [calls = calls_](objc::Selector selector, std::span<const objc::Value>) {
                                            EXPECT_EQ(selector.name(), "gettingStartedViewControllerRequestedShowPluginGallery:");
                                            ++*calls;
                                            return objc::Value();
                                          });
  }
  // Runs after a failed assertion too, so a changed version does not leak into later tests.
  void TearDown() override { ns::ProcessInfo::processInfo().setOperatingSystemVersion(version_); }

  Ref<C> make(const std::string& file) {
    // Sent by selector rather than called in C++, so the class's method table is tested along with
    // the code.
    const auto controller = objc::send<Ref<C>>(objc::Value(objc::getClass("VXGettingStartedViewController")),
                                               "initWithLogger:localizer:htmlFilePath:htmlBasePath:",
                                               objc::Value(logger_), localizer_.object(), file, folder_.path().string());
    EXPECT_TRUE(controller);
    // The controller keeps the delegate weakly; the fixture's member keeps it alive.
    objc::send(objc::Value(controller), "setDelegate:", objc::Value(delegate_));
    return controller;
  }
  // The page loaded into the view, ready for scripts.
  Ref<C> shown() {
    auto controller = make((folder_ / "index.html").string());
    // Asking for the view builds the interface and wakes the controller, which starts the load.
    window_->setContentView(controller->view());
    const auto web = controller->webView();
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] {
      // A view whose load has not begun is not loading either, so the element is looked for as
      // well.
      if (web->isLoading()) return false;
      const auto ready = evaluate(*web, "document.getElementById('entity') !== null");
      return ready && ready->value.boolValue();
    }, patience));
    return controller;
  }
  // A failed script and an answer that is not a string both give "", so comparing with an empty
  // string would prove nothing.
  std::string text(C& controller, const std::string& script) {
    const auto outcome = evaluate(*controller.webView(), script);
    return outcome && outcome->value.string() ? *outcome->value.string() : "";
  }

  UserDriver driver_{10};
  TemporaryFolder folder_;
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  RecordingLocalizer localizer_;
  std::shared_ptr<int> calls_;
  Ref<objc::ForeignObject> delegate_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 800, 600});
  // Read when the fixture is built, before a test can change it.
  ns::OperatingSystemVersion version_ = ns::ProcessInfo::processInfo().operatingSystemVersion();
};

TEST_F(VXGettingStartedViewControllerTests, ThePageLoadsOnceWithItsBaseAndTheSettingsWordingFrom13) {
  // The two versions lie on either side of the change: 12.6 keeps the page's wording, 13.0 is the
  // first to replace it.
  for (const auto& [version, entity] : std::vector<std::pair<ns::OperatingSystemVersion, std::string>>{
           {{12, 6, 0}, "Open \"Preferences\" and \"Preferences\""}, {{13, 0, 0}, "Open \"Settings\" and \"Settings\""}}) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(version);
    const auto controller = shown();
    EXPECT_EQ(text(*controller, "document.getElementById('entity').textContent"), entity);
    EXPECT_EQ(text(*controller, "document.getElementById('plain').textContent"), "\"Preferences\" and \"preferences\"");
    EXPECT_EQ(text(*controller, "document.querySelector('img').src"),
              ns::URL::fileURLWithPath(folder_ / "images" / "logo.png")->absoluteString());
    EXPECT_EQ(controller->webView()->menuIdentifiersToHide(), C::hiddenMenuIdentifiers());
    EXPECT_EQ(C::hiddenMenuIdentifiers().size(), 20u);
    EXPECT_FALSE(controller->webView()->drawsBackground());

    // A second wake-up loads nothing.
    std::ofstream(folder_ / "index.html") << "<p id=\"entity\">changed</p>";
    // The file now holds other text, so a second load would show as "changed" in the element.
    controller->awakeFromNib();
    // The condition is never met, so the loop runs for the full 200 ms and gives an unwanted load
    // time to appear.
    ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(text(*controller, "document.getElementById('entity').textContent"), entity);
    // The next round loads the same file and needs the original page.
    std::ofstream(folder_ / "index.html") << page;
  }
}

TEST_F(VXGettingStartedViewControllerTests, APluginsLinkAsksTheDelegateAndOtherLinksNavigate) {
  const auto controller = shown();
  const auto web = controller->webView();
  evaluate(*web, "document.getElementById('plugins').click(); 'ok'");
  // The click is handled while the run loop turns, so the count is waited for.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return *calls_ == 1; }, patience));
  EXPECT_EQ(text(*controller, "document.getElementById('plugins') ? 'still here' : ''"), "still here");

  // The last two are near misses: one has a letter after the word, the other has the word without
  // "#".
  const struct {
    const char* address;
    ns::WKNavigationAction::Policy policy;
  } cases[] = {{"file:///x/index.html#plugins", ns::WKNavigationAction::Policy::cancel},
               {"https://example.com/#PlUgInS", ns::WKNavigationAction::Policy::cancel},
               {"file:///x/index.html#pluginsX", ns::WKNavigationAction::Policy::allow},
               {"https://example.com/plugins", ns::WKNavigationAction::Policy::allow}};
  for (const auto& c : cases) {
    const auto action = std::make_shared<ns::WKNavigationAction>(
        ns::URLRequest::make(ns::URL::withString(c.address)), ns::WKNavigationAction::NavigationType::linkActivated,
        nullptr, nullptr, 0, 0, true);
    // Stays empty if the controller never decides, which fails the comparison below.
    std::optional<ns::WKNavigationAction::Policy> policy;
    controller->decidePolicyForNavigationAction(web, action, [&](auto decided) { policy = decided; });
    EXPECT_EQ(policy, c.policy) << c.address;
  }
  // One call from the click and one from each of the two cancelled addresses; the allowed ones add
  // none.
  EXPECT_EQ(*calls_, 3);
}

TEST_F(VXGettingStartedViewControllerTests, AMissingFileIsLoggedAndLeavesTheViewEmpty) {
  const auto missing = (folder_ / "missing.html").string();
  const auto controller = make(missing);
  window_->setContentView(controller->view());
  // The file is read while the view is being made, so the entry is there without running the loop.
  const auto entries = logger_->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message, "Failed to read contents of \"" + missing + "\"");
  EXPECT_EQ(entries[0].level, VXLogLevel::error);
  EXPECT_EQ(entries[0].category, "VXGettingStartedViewController");
  EXPECT_EQ(controller->webView()->url(), nullptr);

  // An undecodable file is a read failure too.
  std::ofstream(folder_ / "latin1.html") << "caf\xe9";
  // In UTF-8 the byte E9 opens a three-byte sequence, but here the text ends after it, so decoding
  // fails.
  const auto undecodable = make((folder_ / "latin1.html").string());
  undecodable->view();
  // Both controllers share the fixture's logger: one entry from the missing file and one from
  // this.
  EXPECT_EQ(logger_->entries().size(), 2u);
}

TEST_F(VXGettingStartedViewControllerTests, ReleasingTheControllerDecommissionsItsWebView) {
  // Declared outside the block so that the web view outlives the controller.
  Ref<VXWebView> web;
  {
    const auto controller = shown();
    web = controller->webView();
    // Shows that the null found after the block comes from the release, not from a delegate that
    // was never set.
    EXPECT_NE(web->navigationDelegate(), nullptr);
  }
  EXPECT_EQ(web->navigationDelegate(), nullptr);
  EXPECT_FALSE(web->isLoading());
  EXPECT_THROW(std::make_shared<C>()->initWithLogger(nullptr, localizer_.localizer(), "a", "b"), ns::Exception);
}

}  // namespace
