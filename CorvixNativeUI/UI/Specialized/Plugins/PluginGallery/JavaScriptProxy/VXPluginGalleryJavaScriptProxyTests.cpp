/*
 * Posts made-up script messages through a user content controller and checks which delegate calls
 * and log lines come out of the proxy. The fixture's post() builds a message with its frame and
 * address and hands it to the handler registered under that name, so registration is exercised
 * along with handling. The recording delegate writes its actions into one list, which lets a test
 * compare content and order together. The final test needs no fixture, since it calls the escaping
 * function for JavaScript literals directly.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/VXPluginGalleryJavaScriptProxy.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/JavaScriptString.h"
#include "testsupport/RecordingLogger.h"

namespace {

// The fixture names this as the page's folder and post() builds its default address from it, so a
// message with default arguments counts as the gallery's own.
constexpr const char* pageFolder = "/opt/Corvix.app/Contents/Resources/PluginGallery";

// Turns each requested action into one line whose first words tell the kind of call, such as
// "async", "sync" or "silent install". The three getters leave no line, so reading them never
// disturbs an expected list.
struct RecordingDelegate final : VXPluginGalleryJavaScriptProxyDelegate {
  std::vector<std::string> calls;
  // A test may change this between calls to see whether the proxy asks for it again.
  std::string installed = "{ }";
  std::string pluginServiceBaseURL(VXPluginGalleryJavaScriptProxy&) override { return "https://repo.example/plugins/"; }
  std::string featuresAllPluginsURL(VXPluginGalleryJavaScriptProxy&) override { return "https://corvix.example/all"; }
  std::string installedPluginInfosJSON(VXPluginGalleryJavaScriptProxy&) override { return installed; }
  void evaluateJavaScriptAsync(VXPluginGalleryJavaScriptProxy&, const std::string& script) override {
    calls.push_back("async " + script);
  }
  std::optional<std::string> evaluateJavaScript(VXPluginGalleryJavaScriptProxy&, const std::string& script) override {
    calls.push_back("sync " + script);
    // A fixed reply that a test can tell from the nullopt given when there is no delegate.
    return "answer";
  }
  void updatePluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json) override {
    calls.push_back("update " + json);
  }
  void installPluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json, bool silent) override {
    calls.push_back(std::string(silent ? "silent install " : "install ") + json);
  }
  void uninstallPluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json) override {
    calls.push_back("uninstall " + json);
  }
  void showAlert(VXPluginGalleryJavaScriptProxy&, const std::string& title, const std::string& message,
                 const std::string& button) override {
    calls.push_back("alert " + title + "|" + message + "|" + button);
  }
};

class VXPluginGalleryJavaScriptProxyTests : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test on a new fixture, so no calls, log lines or handlers
  // carry over. The page folder has to be set here, because a proxy without one refuses messages.
  void SetUp() override {
    proxy = VXPluginGalleryJavaScriptProxy::make(logger, controller);
    proxy->setDelegate(delegate);
    proxy->setPageFolder(pageFolder);
  }

  // The name serves both to find the handler and as the message's own name. The defaults describe
  // an accepted message: main frame, index file in the page folder, and a query that must not stop
  // the address from matching.
  void post(const char* name, objc::Value body, bool mainFrame = true,
            const std::string& address = std::string("file://") + pageFolder + "/index.html?lang=en") {
    const auto frame =
        std::make_shared<ns::WKFrameInfo>(mainFrame, ns::URLRequest::make(ns::URL::withString(address)), objc::Weak<ns::WKWebView>());
    const auto message = std::make_shared<ns::WKScriptMessage>(std::move(body), name, objc::Weak<ns::WKWebView>(), frame,
                                                               ns::WKContentWorld::pageWorld());
    controller->handler(name, std::nullopt)->didReceiveScriptMessage(controller, message);
  }

  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    for (const auto& e : logger->entries()) lines.push_back(e.message);
    return lines;
  }

  objc::Ref<RecordingLogger> logger = RecordingLogger::make();
  objc::Ref<ns::WKUserContentController> controller = ns::WKUserContentController::make();
  // This is the owning reference; the proxy does not keep the delegate alive, which the test
  // without a delegate relies on.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  objc::Ref<VXPluginGalleryJavaScriptProxy> proxy;
};

TEST_F(VXPluginGalleryJavaScriptProxyTests, BodiesBecomeDelegateCallsWithTheirDefaults) {
  // The number 1 and true both make an install silent, while the text "true" does not. Plugins
  // that are not text, as with 4, and a body that is no dictionary both end as an empty string
  // with silent off.
  post("requestInstallPlugins", objc::Dictionary{{"silent", 1}, {"plugins", "[1]"}});
  post("requestInstallPlugins", objc::Dictionary{{"silent", true}, {"plugins", "[2]"}});
  post("requestInstallPlugins", objc::Dictionary{{"silent", "true"}, {"plugins", "[3]"}});
  post("requestInstallPlugins", objc::Dictionary{{"plugins", 4}});
  post("requestInstallPlugins", "not an object");
  post("requestUpdatePlugins", "[5]");
  // An update expects its text as the whole body, so a dictionary gives an empty string.
  post("requestUpdatePlugins", objc::Dictionary{});
  post("requestUninstallPlugins", "[6]");
  // The missing title and button become empty, which gives "alert |Hello|".
  post("requestShowMessageBox", objc::Dictionary{{"message", "Hello"}});
  post("requestShowMessageBox", objc::Dictionary{{"title", "T"}, {"message", "M"}, {"defaultButton", "OK"}});
  // This message is accepted without a delegate call or a log line, which is why eleven posts
  // leave ten calls and ten entries.
  post("testScriptingInterface", "anything");
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"silent install [1]", "silent install [2]", "install [3]", "install ",
                                                       "install ", "update [5]", "update ", "uninstall [6]",
                                                       "alert |Hello|", "alert T|M|OK"}));
  EXPECT_EQ(logged().size(), 10u);
  EXPECT_EQ(logged().front(), "Install Plugins Requested");
  EXPECT_EQ(logger->entries().front().level, VXLogLevel::debug);
  EXPECT_EQ(logger->entries().front().category, "PluginGalleryJavaScriptProxy");
}

TEST_F(VXPluginGalleryJavaScriptProxyTests, WithoutADelegateOnlyTheLogLineIsWritten) {
  // Dropping the fixture's reference destroys the delegate while the proxy is still registered, so
  // the posts below meet a proxy whose delegate has gone.
  delegate.reset();
  post("requestUpdatePlugins", "[]");
  post("testScriptingInterface", "x");
  EXPECT_EQ(logged(), (std::vector<std::string>{"Update Plugins Requested"}));
  proxy->initializeJavaScriptProxy();
  EXPECT_EQ(proxy->callJavaScript("1"), std::nullopt);
  // The count is still one, so neither the initialisation nor the script call logged anything.
  EXPECT_EQ(logged().size(), 1u);
}

TEST_F(VXPluginGalleryJavaScriptProxyTests, TheInitialisationCallIsExactAndSentAgainWithFreshValues) {
  proxy->initializeJavaScriptProxy();
  // Changed between two initialisations to show that the proxy fetches the value anew instead of
  // keeping the first.
  delegate->installed = R"([{"ID":"a"}])";
  proxy->initializeJavaScriptProxy();
  // The third argument is the installed JSON in Base64: the three bytes of "{ }" become "eyB9",
  // and the twelve of the array become sixteen characters. The "async" prefix shows that
  // initialisation does not wait for a result.
  EXPECT_EQ(delegate->calls,
            (std::vector<std::string>{
                "async pluginGallery.initCorvaneAppProxy('https://repo.example/plugins/', 'https://corvix.example/all', 'eyB9')",
                "async pluginGallery.initCorvaneAppProxy('https://repo.example/plugins/', 'https://corvix.example/all', "
                "'W3siSUQiOiJhIn1d')"}));
  EXPECT_EQ(proxy->callJavaScript("document.title"), "answer");
}

// Any frame of the view, or a page it was led to, could otherwise post a silent install.
TEST_F(VXPluginGalleryJavaScriptProxyTests, MessagesFromAnyOtherFrameOrPageCallNothing) {
  // The address is the gallery's own here, so the frame alone causes the refusal.
  post("requestInstallPlugins", objc::Dictionary{{"silent", true}, {"plugins", "[]"}}, false);
  post("requestInstallPlugins", objc::Dictionary{{"silent", true}, {"plugins", "[]"}}, true, "https://evil.test/index.html");
  // This address begins with the page folder's text, but ".." leads out to a sibling folder, so
  // comparing raw prefixes would let it through.
  post("requestUninstallPlugins", "[]", true, std::string("file://") + pageFolder + "/../Other/index.html");
  // "PluginGalleryTwin" also begins with the folder's text, so the match has to end at a path
  // separator.
  post("requestUninstallPlugins", "[]", true, std::string("file://") + pageFolder + "Twin/index.html");
  EXPECT_TRUE(delegate->calls.empty());
  // Asserted rather than expected, because the index below would read past the end of a shorter
  // list.
  ASSERT_EQ(logger->entries().size(), 4u);
  for (const auto& e : logger->entries()) EXPECT_EQ(e.level, VXLogLevel::warning) << e.message;
  EXPECT_NE(logged()[1].find("https://evil.test/index.html"), std::string::npos);

  // Until the owner names the page's folder, no page is the gallery.
  const auto unset = VXPluginGalleryJavaScriptProxy::make(logger, ns::WKUserContentController::make());
  // With a delegate set, an empty call list can be put down to the unset folder and not to a
  // missing receiver.
  unset->setDelegate(delegate);
  const auto frame = std::make_shared<ns::WKFrameInfo>(
      true, ns::URLRequest::make(ns::URL::withString(std::string("file://") + pageFolder + "/index.html")),
      objc::Weak<ns::WKWebView>());
  // Delivered straight to the second proxy, since the fixture's controller would route the message
  // to the first one.
  unset->didReceiveScriptMessage(nullptr, std::make_shared<ns::WKScriptMessage>("[]", "requestUpdatePlugins",
                                                                                objc::Weak<ns::WKWebView>(), frame,
                                                                                ns::WKContentWorld::pageWorld()));
  EXPECT_TRUE(delegate->calls.empty());
}

// The handlers come off before the fixture drops its reference, so the expired weak pointer proves
// that nothing else still owned the proxy.
TEST_F(VXPluginGalleryJavaScriptProxyTests, TeardownTakesTheFiveHandlersOffTheController) {
  EXPECT_EQ(controller->handlers().size(), 5u);
  const std::weak_ptr<VXPluginGalleryJavaScriptProxy> watched = proxy;
  proxy->removeScriptMessageHandlers();
  EXPECT_TRUE(controller->handlers().empty());
  proxy.reset();
  EXPECT_TRUE(watched.expired());
}

TEST(JavaScriptStringTests, EveryCharacterThatEndsOrBreaksALiteralIsEscaped) {
  // Quotes, backslashes and line breaks get short escapes, other control characters the four-digit
  // form, and accented letters and the euro sign stay as they are. U+2028 and U+2029 are included
  // because older JavaScript treats them as line ends inside a literal. The explicit length 9
  // keeps the text after the NUL, where a plain C string would stop.
  const std::pair<std::string, std::string> cases[] = {
      {"https://repo.example/plugins/?a=1&b=2", "https://repo.example/plugins/?a=1&b=2"},
      {"it's \"quoted\" \\", "it\\'s \\\"quoted\\\" \\\\"},
      {"line\r\nbreak", "line\\r\\nbreak"},
      {"sep\u2028par\u2029", "sep\\u2028par\\u2029"},
      {std::string("nul\0tab\t\x7F", 9), "nul\\u0000tab\\u0009\\u007F"},
      {"caf\u00e9 \u20ac", "caf\u00e9 \u20ac"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(plugingallery::javaScriptStringContents(text), escaped) << text;
}

}  // namespace
