/*
 * Runs the web view additions against a real engine, with pages given as strings or served from a
 * loopback server. A view subclass logs the selectors it receives, which shows the order of the
 * shutdown steps and whether a background write took place; other tests look at pixels, script
 * values and errors. Engine work finishes only while the main loop turns, so the tests wait
 * through the loop, with patience as the limit, before they check a state that arrives later.
 */
#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/Base/Date.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitErrors.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/WebEngineTesting.h"

using namespace webkittest;

// A web view that records the selectors that take it out of service, and whose background key can
// be made to answer something other than a number.
class WebViewAdditionsTestsView final : public ns::WKWebView {
 public:
  static objc::Ref<WebViewAdditionsTestsView> make(objc::Ref<ns::WKWebViewConfiguration> configuration = nullptr) {
    auto view = std::make_shared<WebViewAdditionsTestsView>();
    view->initWithFrame({0, 0, 320, 240}, std::move(configuration));
    return view;
  }
  OBJC_OBJECT

  enum class Key { number, string, unknown };
  // Chooses what valueForKey: answers: the real switch, a string, or the exception for an unknown
  // key.
  Key key = Key::number;
  std::vector<std::string> steps;
};

using R = WebViewAdditionsTestsView;

// These methods take the place of WKWebView's for messages sent through the runtime; each one that
// logs does so first and then forwards to the C++ member. A direct C++ call to such a member skips
// this table and so is not logged by it.
OBJC_CLASS(WebViewAdditionsTestsView, "WebViewAdditionsTestsView", .alloc = objc::allocate<WebViewAdditionsTestsView>, .superclass = "WKWebView",
    .instanceMethods = {
        {"setUIDelegate:",
         [](R& v, const objc::Ref<ns::WKUIDelegate>& d) {
           v.steps.push_back("setUIDelegate:");
           v.setUIDelegate(d);
         }},
        {"setNavigationDelegate:",
         [](R& v, const objc::Ref<ns::WKNavigationDelegate>& d) {
           v.steps.push_back("setNavigationDelegate:");
           v.setNavigationDelegate(d);
         }},
        {"configuration",
         [](R& v) {
           // The scripts are removed by a message to the content controller, which this view does
           // not see, so reading the configuration stands for that step in the log.
           v.steps.push_back("configuration");
           return v.configuration();
         }},
        {"stopLoading",
         [](R& v) {
           v.steps.push_back("stopLoading");
           v.stopLoading();
         }},
        {"valueForKey:",
         [](R& v, const std::string& key) -> objc::Value {
           // Raises the same exception name that the background code catches, with the key as its
           // reason.
           if (v.key == R::Key::unknown) throw ns::Exception("NSUnknownKeyException", key);
           if (v.key == R::Key::string) return std::string("yes");
           return v.drawsBackground();
         }},
        {"setValue:forKey:",
         [](R& v, const objc::Value& value, const std::string&) {
           v.steps.push_back("setValue:forKey:");
           v.setDrawsBackground(value.boolValue());
         }},
    });

namespace {

class WebViewAdditionsTests : public ::testing::Test {
 protected:
  void SetUp() override { CORVIX_REQUIRE_WEB_ENGINE(); }

  // Returns only after the navigation has ended, so scripts and snapshots that follow meet the
  // finished page and not an empty one.
  objc::Ref<ns::WKWebView> viewWithPage(const std::string& html) {
    auto view = ns::WKWebView::make({0, 0, 320, 240});
    view->setNavigationDelegate(delegate);
    view->loadHTMLString(html, nullptr);
    EXPECT_TRUE(waitForEnd(*delegate));
    return view;
  }

  // Held by the fixture, so it lives through the whole test whether or not a view keeps it alive.
  std::shared_ptr<RecordingNavigationDelegate> delegate = std::make_shared<RecordingNavigationDelegate>();
};

// Each case starts a load that cannot finish, runs one choice of steps, and then checks both the
// log and the state left in the view, including what should have stayed untouched.
TEST_F(WebViewAdditionsTests, TakingOutOfServiceRunsTheChosenStepsInOrderOnALoadingPage) {
  LoopbackHTTPServer server;
  // Holds the answer back until the server is released, which keeps the page loading for as long
  // as the checks need.
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
    server.holdUntilReleased();
    response.set_content("late", "text/plain");
  });
  server.start();
  struct Case {
    const char* name;
    // Nil here selects the call without options, vx_decomission, and not a call with nil options.
    objc::Ref<VXWKWebViewDecomissionOptions> options;
    std::vector<std::string> steps;
    bool clearsDelegates;
    bool removesScripts;
    bool stops;
  };
  const std::vector<Case> cases = {
      {"all", nullptr, {"setUIDelegate:", "setNavigationDelegate:", "configuration", "stopLoading"}, true, true, true},
      {"only stopLoading", VXWKWebViewDecomissionOptions::make(false, false, true, false), {"stopLoading"}, false, false, true},
      {"only the delegates", VXWKWebViewDecomissionOptions::make(true, true, false, false),
       {"setUIDelegate:", "setNavigationDelegate:"}, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto configuration = ns::WKWebViewConfiguration::make();
    configuration->userContentController()->addUserScript(
        ns::WKUserScript::make("window.marker = 1", ns::WKUserScript::InjectionTime::atDocumentStart, true));
    auto view = WebViewAdditionsTestsView::make(configuration);
    auto navigation = std::make_shared<RecordingNavigationDelegate>();
    // Both delegates are also held by these locals, so a null read from the view afterwards comes
    // from the call under test and not from a delegate that has died.
    auto ui = std::make_shared<ns::WKUIDelegate>();
    view->setNavigationDelegate(navigation);
    view->setUIDelegate(ui);
    view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/slow"))));
    // The first navigation event shows that the load has really begun; without it, the check for
    // stopping could pass on a view that never started.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !navigation->events.empty(); }, patience));
    ASSERT_TRUE(view->isLoading());
    // Drops whatever the set-up logged, so the comparison below sees only the shutdown steps.
    view->steps.clear();

    if (c.options)
      objc::send(view, "vx_decomissionWithOptions:", c.options);
    else
      objc::send(view, "vx_decomission");

    EXPECT_EQ(view->steps, c.steps);
    // Comparing two truth values checks both directions: delegates must be gone when the case
    // clears them and still be there when it does not.
    EXPECT_EQ(view->uiDelegate() == nullptr, c.clearsDelegates);
    EXPECT_EQ(view->navigationDelegate() == nullptr, c.clearsDelegates);
    EXPECT_EQ(configuration->userContentController()->userScripts().empty(), c.removesScripts);
    // The end of loading may show only after the loop has turned, so it is waited for; a load that
    // was not stopped is checked at once, while the server still holds it.
    if (c.stops)
      EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return !view->isLoading(); }, patience));
    else
      EXPECT_TRUE(view->isLoading());
  }
}

TEST_F(WebViewAdditionsTests, NilOptionsTakeNothingOutOfService) {
  auto view = WebViewAdditionsTestsView::make();
  view->setNavigationDelegate(delegate);
  view->steps.clear();
  vx_decomissionWithOptions(*view, nullptr);
  // The same nil, now as an empty runtime value that the registered method has to turn into a null
  // reference.
  objc::send(view, "vx_decomissionWithOptions:", objc::Value());
  EXPECT_TRUE(view->steps.empty());
  EXPECT_EQ(view->navigationDelegate(), delegate);
}

// Loads two pages in one view, with the shutdown between them. The first page proves that the user
// script was working, so its absence from the second means something.
TEST_F(WebViewAdditionsTests, RemovedUserScriptsNoLongerRunInLaterPages) {
  auto configuration = ns::WKWebViewConfiguration::make();
  configuration->userContentController()->addUserScript(
      ns::WKUserScript::make("window.marker = 'set'", ns::WKUserScript::InjectionTime::atDocumentStart, true));
  auto view = ns::WKWebView::make({0, 0, 320, 240}, configuration);
  view->setNavigationDelegate(delegate);
  view->loadHTMLString("<p>first</p>", nullptr);
  ASSERT_TRUE(waitForEnd(*delegate));
  EXPECT_EQ(*vx_evaluateJavaScriptSynchronous(*view, "String(window.marker)")->string(), "set");

  vx_decomission(*view);
  view->loadHTMLString("<p>second</p>", nullptr);
  // The shutdown cleared the navigation delegate, so there is no callback to wait for. The page
  // itself is asked until its text is "second"; the script allows for a document that has no body
  // yet, and a failed script just means another try.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    const auto text = vx_evaluateJavaScriptSynchronous(*view, "document.body ? document.body.textContent : ''");
    return text && text->string() && *text->string() == "second";
  }, patience));
  // The second page has a new window object, so the marker could be set there only if the user
  // script had run again.
  EXPECT_EQ(*vx_evaluateJavaScriptSynchronous(*view, "String(window.marker)")->string(), "undefined");
}

// Follows the switch from the runtime selector to the engine's own property and on to the pixels
// of a snapshot.
TEST_F(WebViewAdditionsTests, TheBackgroundSwitchReachesTheEngineAndTheSnapshot) {
  auto view = viewWithPage("<style>html,body{margin:0}</style><div style='width:40px;height:40px;background:#0000ff'></div>");
  EXPECT_EQ(objc::send<std::string>(view, "_vx_drawsBackgroundKey"), "drawsBackground");
  EXPECT_TRUE(objc::send<bool>(view, "_vx_drawsBackground"));
  const auto opaque = std::dynamic_pointer_cast<ns::BitmapImageRep>(vx_takeSnapshotWithTimeout(*view, 10)->representations().front());
  // The blue box covers 40 by 40 points from the corner, so this point shows only the view's
  // background: opaque white while the switch is on.
  EXPECT_EQ(opaque->pixelAt(200, 200), (ns::RGBAPixel{255, 255, 255, 255}));

  objc::send(view, "set_vx_drawsBackground:", false);
  EXPECT_FALSE(objc::send<bool>(view, "_vx_drawsBackground"));
  EXPECT_FALSE(view->drawsBackground());
  const auto image = vx_takeSnapshotWithTimeout(*view, 10);
  ASSERT_TRUE(image);
  const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(image->representations().front());
  // Page content must stay opaque when the background is off; only the unpainted area below loses
  // its colour.
  EXPECT_EQ(bitmap->pixelAt(10, 10), (ns::RGBAPixel{0, 0, 255, 255}));
  EXPECT_EQ(bitmap->pixelAt(200, 200).alpha, 0) << "the page paints nothing there";

  vx_setDrawsBackground(*view, true);
  EXPECT_TRUE(vx_drawsBackground(*view));
}

TEST_F(WebViewAdditionsTests, AViewWhoseKeyGivesNoNumberDrawsItsBackgroundAndIgnoresWrites) {
  for (const auto key : {WebViewAdditionsTestsView::Key::string, WebViewAdditionsTestsView::Key::unknown}) {
    auto view = WebViewAdditionsTestsView::make();
    view->key = key;
    EXPECT_TRUE(vx_drawsBackground(*view));
    // The setter reads the key first, finds no number and returns, so neither the log nor the
    // engine's switch may change.
    objc::send(view, "set_vx_drawsBackground:", false);
    EXPECT_TRUE(view->steps.empty()) << "nothing is written";
    EXPECT_TRUE(view->drawsBackground());
  }
  // The counterpart with a usable key: it shows that the log does record a write, so the empty
  // logs above are real evidence. It also shows that a boolean counts as a number for this key.
  auto view = WebViewAdditionsTestsView::make();
  vx_setDrawsBackground(*view, false);
  EXPECT_EQ(view->steps, std::vector<std::string>{"setValue:forKey:"});
  EXPECT_FALSE(vx_drawsBackground(*view));
}

// Needs no page and no view, since all the messages go to the class; that is why it does not use
// the engine fixture.
TEST(WebViewAdditionsMenuTests, TheIdentifierListAndEachClassPropertyComeFromOneTable) {
  const objc::Value webView(&objc::requireClass("WKWebView"));
  const auto all = objc::send<std::vector<std::string>>(webView, "_allWKMenuItemIdentifiers");
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all.front(), "WKMenuItemIdentifierCopy");
  EXPECT_EQ(all.back(), "WKMenuItemIdentifierSpeechMenu");
  EXPECT_EQ(all, vx_allWKMenuItemIdentifiers());
  // Equal addresses mean that the list is not rebuilt for each call.
  EXPECT_EQ(&vx_allWKMenuItemIdentifiers(), &vx_allWKMenuItemIdentifiers());
  // The selector is the identifier with an underscore in front, so a list entry without its own
  // class method, or with one that returns another name, fails here.
  for (const auto& identifier : all) EXPECT_EQ(objc::send<std::string>(webView, objc::Selector("_" + identifier)), identifier);
}

// Covers how script results cross into runtime values, then compares failures with those of the
// asynchronous call.
TEST_F(WebViewAdditionsTests, SynchronousScriptsGiveTheirValuesAsThePlatformDoes) {
  auto view = viewWithPage("<title>Values</title>");
  EXPECT_EQ(vx_evaluateJavaScriptSynchronous(*view, "6 * 7")->doubleValue(), 42);
  EXPECT_EQ(*vx_evaluateJavaScriptSynchronous(*view, "document.title")->string(), "Values");
  EXPECT_EQ(vx_evaluateJavaScriptSynchronous(*view, "1 < 2")->kind(), objc::Kind::boolean);
  // Undefined becomes nil, while null, just below, becomes the shared Null object, so callers can
  // tell the two apart.
  EXPECT_TRUE(vx_evaluateJavaScriptSynchronous(*view, "undefined")->isNil());
  const auto null = vx_evaluateJavaScriptSynchronous(*view, "null");
  ASSERT_TRUE(null && null->object());
  EXPECT_EQ(*null->object(), ns::Null::null());
  const auto items = vx_evaluateJavaScriptSynchronous(*view, "[1, 'two', {three: 3}]");
  ASSERT_TRUE(items && items->array());
  EXPECT_EQ(items->array()->size(), 3u);
  EXPECT_EQ(vx_evaluateJavaScriptSynchronous(*view, "new Date(0)")->kind(), objc::Kind::date);

  // Failures are the engine's own errors, unchanged.
  for (const char* script : {"throw new Error('boom')", "(function () {})", "syntax error here"}) {
    SCOPED_TRACE(script);
    // Runs the same script without the synchronous wrapper, as the reference. The function
    // expression is valid script, but its result cannot be handed over as a value, so it fails as
    // well.
    const auto direct = evaluate(*view, script);
    ASSERT_TRUE(direct && direct->error);
    const auto synchronous = vx_evaluateJavaScriptSynchronous(*view, script);
    ASSERT_FALSE(synchronous);
    EXPECT_EQ(synchronous.error()->domain(), ns::WKErrorDomain);
    EXPECT_EQ(synchronous.error()->domain(), direct->error->domain());
    EXPECT_EQ(synchronous.error()->code(), direct->error->code());
    EXPECT_EQ(synchronous.error()->localizedDescription(), direct->error->localizedDescription());
  }
}

// Answers each finished navigation with a synchronous script, inside the engine's callback.
class EvaluatingDelegate final : public ns::WKNavigationDelegate {
 public:
  // The call turns the main loop again from inside a callback which that loop is running, so this
  // works only if the engine can deliver a script's answer in a nested turn.
  void didFinishNavigation(const WebViewRef& view, const objc::Ref<ns::WKNavigation>&) override {
    result = vx_evaluateJavaScriptSynchronous(*view, "document.title + ' ' + (20 + 22)");
  }
  // Empty until the callback has finished its script, which makes it the signal that the test
  // waits for.
  std::optional<ns::Result<objc::Value>> result;
};

TEST_F(WebViewAdditionsTests, ASynchronousScriptInsideANavigationCallbackCompletes) {
  auto evaluating = std::make_shared<EvaluatingDelegate>();
  auto view = ns::WKWebView::make({0, 0, 320, 240});
  view->setNavigationDelegate(evaluating);
  view->loadHTMLString("<title>Inside</title>", nullptr);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return evaluating->result.has_value(); }, patience));
  ASSERT_TRUE(*evaluating->result) << evaluating->result->error()->localizedDescription();
  // The title gives "Inside" and 20 + 22 gives 42, so the text proves that the script ran in the
  // page that had just loaded.
  EXPECT_EQ(*(*evaluating->result)->string(), "Inside 42");
}

TEST_F(WebViewAdditionsTests, AScriptThatNeverEndsTimesOutWhileTheMainLoopServesOtherWork) {
  auto view = viewWithPage("<p>busy</p>");
  bool otherWorkRan = false;
  // Queued before the script starts. Nothing else in this test turns the loop before the flag is
  // checked, so the work can run only inside the synchronous call.
  dispatch::Queue::main().async([&] { otherWorkRan = true; });
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = vx_evaluateJavaScriptSynchronous(*view, "while (true) {}", 1);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(outcome);
  EXPECT_NE(outcome.error()->localizedDescription().find("timed out"), std::string::npos)
      << outcome.error()->localizedDescription();
  // The time-out is the framework's own error, unlike script failures, which keep the engine's
  // domain.
  EXPECT_EQ(outcome.error()->domain(), vx_frameworkErrorDomain());
  EXPECT_TRUE(otherWorkRan);
  // The bound is 50 ms under the 1 s time-out, to allow for small differences in timing, yet it
  // still catches a call that gives up early.
  EXPECT_GE(waited, std::chrono::milliseconds(950));
  EXPECT_LT(waited, patience);
  // Released, the view ends its stuck web process; the late answer finds nothing to write into.
  const int before = ns::WebEngine::childProcessCount();
  // Drops the only reference held by the test; the fall in the number of child processes shows
  // that the endless script did not keep its process running.
  view = nullptr;
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return ns::WebEngine::childProcessCount() < before; }, patience));
}

TEST_F(WebViewAdditionsTests, ASynchronousScriptOffTheMainThreadFailsAtOnce) {
  auto view = viewWithPage("<p>here</p>");
  std::optional<ns::Result<objc::Value>> outcome;
  // The main thread sits in join and does not turn its loop, so no answer could arrive meanwhile.
  // The message is checked for "main thread" to tell this refusal from a plain time-out.
  std::thread([&] { outcome = vx_evaluateJavaScriptSynchronous(*view, "1"); }).join();
  ASSERT_TRUE(outcome && !*outcome);
  EXPECT_NE(outcome->error()->localizedDescription().find("main thread"), std::string::npos);
}

// Tries the time-out at both ends of its range, then checks size, pixels and PNG encoding of the
// image.
TEST_F(WebViewAdditionsTests, ASnapshotWithTimeShowsThePageAndWithoutTimeGivesNil) {
  auto view = viewWithPage(
      "<style>html,body{margin:0;background:#ffffff}</style>"
      "<div style='position:absolute;left:20px;top:30px;width:100px;height:50px;background:#ff0000'></div>");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // All three become a wait of zero, so the deadline has passed by the time the cell is first
  // found empty.
  for (const double none : {0.0, -1.0, nan}) EXPECT_FALSE(vx_takeSnapshotWithTimeout(*view, none)) << none;

  // The two huge values are capped before they are added to the clock; uncapped, the conversion
  // would overflow the clock's duration type.
  for (const double enough : {10.0, 1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(enough);
    const auto image = objc::send<objc::Ref<ns::Image>>(view, "vx_takeSnapshotWithTimeout:", enough);
    ASSERT_TRUE(image);
    // The image covers the view's bounds, which viewWithPage sets to 320 by 240.
    EXPECT_EQ(image->size().width, 320);
    EXPECT_EQ(image->size().height, 240);
    const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(image->representations().front());
    ASSERT_TRUE(bitmap);
    // The red box spans 20 to 120 across and 30 to 80 down, so (60, 50) lies inside it, while (10,
    // 10) and (200, 200) lie outside and show the white page.
    EXPECT_EQ(bitmap->pixelAt(60, 50), (ns::RGBAPixel{255, 0, 0, 255}));
    EXPECT_EQ(bitmap->pixelAt(10, 10), (ns::RGBAPixel{255, 255, 255, 255}));
    EXPECT_EQ(bitmap->pixelAt(200, 200), (ns::RGBAPixel{255, 255, 255, 255}));

    // Its PNG is an image file any viewer opens, with the same pixels.
    const auto png = bitmap->pngData();
    ASSERT_TRUE(png);
    const auto decoded = ns::BitmapImageRep::imageRepWithData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelAt(60, 50), (ns::RGBAPixel{255, 0, 0, 255}));
    // Writes the picture to disk only when the variable names a folder, and only for the 10 s
    // case, so the three rounds do not overwrite each other's file.
    if (const char* folder = std::getenv("CORVIX_SCREENSHOT_DIR"); folder && *folder && enough == 10.0) {
      std::ofstream out(std::filesystem::path(folder) / "web-view-snapshot.png", std::ios::binary);
      out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
  }
}

TEST_F(WebViewAdditionsTests, ALateSnapshotChangesNothing) {
  auto view = viewWithPage("<style>html,body{margin:0;background:#00ff00}</style>");
  // With no time to wait, each call gives up on the request it has just started, which leaves two
  // that may still be answered later.
  EXPECT_FALSE(vx_takeSnapshotWithTimeout(*view, 0));
  EXPECT_FALSE(vx_takeSnapshotWithTimeout(*view, 0));
  // The dropped requests come back while the loop turns for the next one, which gets its own image.
  const auto image = vx_takeSnapshotWithTimeout(*view, 10);
  ASSERT_TRUE(image);
  const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(image->representations().front());
  // Every call has its own cell, so a late answer to an earlier request cannot end this wait or
  // replace this image.
  EXPECT_EQ(bitmap->pixelAt(5, 5), (ns::RGBAPixel{0, 255, 0, 255}));
}

}  // namespace
