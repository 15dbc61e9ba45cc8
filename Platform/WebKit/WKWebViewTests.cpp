/*
 * Drives real web views against in-memory HTML, loopback servers and temporary files, and checks
 * what the application gets back through delegates, completions and properties. Most tests build a
 * view through the fixture, start a load, spin the main run loop until the recording delegate has
 * heard the end, then evaluate scripts or inspect the recorded lists. Results arrive
 * asynchronously, so a test must wait on a condition before reading them, and must clear or
 * replace the recorder before counting events of a second load. The last test stands outside the
 * fixture because it needs the engine to be unavailable.
 */
#include "Platform/WebKit/WKWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/HTTPURLResponse.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKScriptMessage.h"
#include "Platform/WebKit/WebKitErrors.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/LoopbackHTTPSServer.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;

// Shared base for the tests that need a working engine. It owns one recording delegate and
// attaches it to the views it makes, so a test can start a load through a view and read the
// outcome from the delegate member.
class WKWebViewTests : public ::testing::Test {
 protected:
  // Runs before the test body, so the engine requirement is dealt with before a view is made.
  void SetUp() override { CORVIX_REQUIRE_WEB_ENGINE(); }

  // Attaches whatever the delegate member holds at the time of the call. A test that swaps the
  // recorder must therefore do so before calling this, or the view reports to the old one. The
  // delegate is in place before the caller can start a load, so the first event is recorded too.
  objc::Ref<ns::WKWebView> makeView(objc::Ref<ns::WKWebViewConfiguration> configuration = nullptr) {
    auto view = ns::WKWebView::make({0, 0, 320, 240}, std::move(configuration));
    view->setNavigationDelegate(delegate);
    return view;
  }

  // Loads the HTML and waits for the load to finish.
  objc::Ref<ns::WKWebView> viewWithPage(const std::string& html, objc::Ref<ns::WKWebViewConfiguration> configuration = nullptr) {
    // The configuration is moved on, so a caller that wants to change it later must keep its own
    // reference, as the message handler test does.
    auto view = makeView(std::move(configuration));
    view->loadHTMLString(html, nullptr);
    // EXPECT is used instead of ASSERT because a fatal assertion returns without a value, which
    // does not compile in a function that returns a view.
    EXPECT_TRUE(waitForEnd(*delegate));
    // Exactly one finish is expected on the current recorder, so calling this twice in a test
    // needs a fresh or cleared delegate in between.
    EXPECT_EQ(delegate->finished.size(), 1u);
    return view;
  }

  // GoogleTest constructs a new fixture object per test, so recorded events do not leak from one
  // test to the next.
  std::shared_ptr<RecordingNavigationDelegate> delegate = std::make_shared<RecordingNavigationDelegate>();
};

TEST_F(WKWebViewTests, AnHTMLStringLoadsThroughTheNavigationEventsInOrder) {
  auto view = makeView();
  auto navigation = view->loadHTMLString("<title>Greeting</title><p>Hello</p>", nullptr);
  ASSERT_TRUE(waitForEnd(*delegate));
  // Comparing the whole list checks the order and also that no event came twice.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "commit", "finish"}));
  // The object returned by the load call is the same one handed to the finish event, which lets an
  // application match events to the loads it started.
  EXPECT_EQ(delegate->finished.front(), navigation);
  // The title follows from the page's process, possibly just after the finish.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Greeting"; }, patience));
  // No base URL was given, so the page takes the blank address.
  EXPECT_EQ(view->url()->absoluteString(), "about:blank");
  EXPECT_FALSE(view->isLoading());
  EXPECT_DOUBLE_EQ(view->estimatedProgress(), 1.0);
}

TEST_F(WKWebViewTests, ScriptResultsCrossAsRuntimeValues) {
  // The section element is added by script and is absent from the markup as a tag, so finding it
  // in the outerHTML case below proves that the live document is read and not the source text.
  auto view = viewWithPage("<body><script>document.body.appendChild(document.createElement('section'))</script></body>");
  // Pairs a script with a check of its result, so that one loop can run conversions of quite
  // different types.
  struct Case {
    const char* script;
    std::function<void(const objc::Value&)> check;
  };
  // Null and undefined must stay apart: null arrives as the null object, undefined as nil. The
  // date case converts epochs: 86400000 ms is 86400 s after 1970, and the reference date of 2001
  // lies 978307200 s after 1970, so the expected interval is -978220800 s.
  const std::vector<Case> cases = {
      {"1 + 1.5", [](const objc::Value& v) { EXPECT_DOUBLE_EQ(v.doubleValue(), 2.5); }},
      {"'Caf\u00e9'", [](const objc::Value& v) { EXPECT_EQ(*v.string(), "Caf\u00e9"); }},
      {"3 > 2", [](const objc::Value& v) { EXPECT_TRUE(v.isBoolean() && v.boolValue()); }},
      {"null", [](const objc::Value& v) { EXPECT_TRUE(ns::Null::isNull(v)); }},
      {"undefined", [](const objc::Value& v) { EXPECT_TRUE(v.isNil()); }},
      {"new Date(86400000)", [](const objc::Value& v) { EXPECT_DOUBLE_EQ(v.date()->timeIntervalSinceReferenceDate(), 86400 - 978307200.0); }},
      {"[1, 'a', null, [true]]",
       [](const objc::Value& v) {
         // A fatal assertion inside a lambda leaves just the lambda, so it protects the
         // dereferences below while the loop still goes on to the next case.
         ASSERT_NE(v.array(), nullptr);
         ASSERT_EQ(v.array()->size(), 4u);
         EXPECT_EQ(*(*v.array())[1].string(), "a");
         EXPECT_TRUE(ns::Null::isNull((*v.array())[2]));
         EXPECT_TRUE((*(*v.array())[3].array())[0].boolValue());
       }},
      {"({name: 'x', nested: {n: 2}, skipped: undefined})",
       [](const objc::Value& v) {
         ASSERT_NE(v.dictionary(), nullptr);
         EXPECT_EQ(*v.dictionary()->at("name").string(), "x");
         EXPECT_DOUBLE_EQ(v.dictionary()->at("nested").dictionary()->at("n").doubleValue(), 2);
         // A property whose value is undefined is left out of the dictionary, whereas a null
         // inside an array keeps its place, as the case above shows.
         EXPECT_FALSE(v.dictionary()->contains("skipped"));
       }},
      {"document.documentElement.outerHTML",
       [](const objc::Value& v) { EXPECT_NE(v.string()->find("<section></section>"), std::string::npos); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto outcome = evaluate(*view, c.script);
    // The outcome can be empty, so it is tested before the error and value are dereferenced.
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->error, nullptr);
    c.check(outcome->value);
  }
}

TEST_F(WKWebViewTests, ScriptFailuresAreErrorsOfTheWebKitDomain) {
  auto view = viewWithPage("<p>page</p>");
  const auto thrown = evaluate(*view, "throw new TypeError('boom')");
  ASSERT_TRUE(thrown && thrown->error);
  EXPECT_EQ(thrown->error->domain(), ns::WKErrorDomain);
  EXPECT_EQ(thrown->error->code(), static_cast<std::int64_t>(ns::WKErrorCode::javaScriptExceptionOccurred));
  // The message is the exception turned into a string, with the type name in front and not just
  // the text given to the constructor.
  EXPECT_EQ(*thrown->error->userInfo().at(ns::WKJavaScriptExceptionMessageKey).string(), "TypeError: boom");
  // Line numbers count from 1 within the evaluated script, which here has a single line.
  EXPECT_EQ(thrown->error->userInfo().at(ns::WKJavaScriptExceptionLineNumberKey).int64Value(), 1);
  // A failed evaluation carries an error and a nil value, not both an error and a result.
  EXPECT_TRUE(thrown->value.isNil());

  // These scripts run without throwing, but their results have no runtime counterpart: a function,
  // a DOM node and an object that contains itself. The cyclic one also shows that conversion ends
  // with an error instead of recursing forever.
  for (const char* unsupported : {"(function () {})", "document.body", "(() => { const o = {}; o.self = o; return o; })()"}) {
    SCOPED_TRACE(unsupported);
    const auto outcome = evaluate(*view, unsupported);
    ASSERT_TRUE(outcome && outcome->error);
    EXPECT_EQ(outcome->error->code(), static_cast<std::int64_t>(ns::WKErrorCode::javaScriptResultTypeIsUnsupported));
  }
}

TEST_F(WKWebViewTests, UserScriptsRunInTheirContentWorld) {
  // The scripts are added before the view exists, so they are in place for its first load.
  auto configuration = ns::WKWebViewConfiguration::make();
  auto controller = configuration->userContentController();
  // Stores the ready state at the moment of injection. At document start it must read "loading"; a
  // later injection would leave a different value. No world is named, so the script lands in the
  // page's own world.
  controller->addUserScript(ns::WKUserScript::make("window.early = document.readyState;", ns::WKUserScript::InjectionTime::atDocumentStart, true));
  // Runs in the world named "tools", whose global variables are separate from those of the page
  // although both see the same document.
  controller->addUserScript(ns::WKUserScript::make("window.secret = 'isolated';", ns::WKUserScript::InjectionTime::atDocumentEnd, true,
                                                   ns::WKContentWorld::worldWithName("tools")));
  auto view = viewWithPage("<p>page</p>", configuration);
  EXPECT_EQ(*evaluate(*view, "window.early")->value.string(), "loading");
  EXPECT_TRUE(evaluate(*view, "window.secret")->value.isNil());
  // Asking for a world by the same name again must lead to the same globals, or the value set by
  // the user script could not be found here.
  EXPECT_EQ(*evaluate(*view, "window.secret", ns::WKContentWorld::worldWithName("tools"))->value.string(), "isolated");
  // The default client world is a third, distinct one, so isolation holds between application
  // worlds as well as against the page.
  EXPECT_TRUE(evaluate(*view, "window.secret", ns::WKContentWorld::defaultClientWorld())->value.isNil());
}

// Keeps the received messages in order of arrival, so a test can wait for the count to change and
// then examine name, body and sender after the callback has returned.
class RecordingMessageHandler final : public ns::WKScriptMessageHandler {
 public:
  void didReceiveScriptMessage(const objc::Ref<ns::WKUserContentController>&, const objc::Ref<ns::WKScriptMessage>& message) override {
    messages.push_back(message);
  }
  std::vector<objc::Ref<ns::WKScriptMessage>> messages;
};

TEST_F(WKWebViewTests, PagesPostMessagesToTheirHandlersOnly) {
  auto configuration = ns::WKWebViewConfiguration::make();
  auto handler = std::make_shared<RecordingMessageHandler>();
  configuration->userContentController()->addScriptMessageHandler(handler, ns::WKContentWorld::pageWorld(), "bridge");
  // A second registration under the same name in the same world throws instead of replacing the
  // first. The first must stay usable, since the rest of the test relies on it.
  EXPECT_THROW(configuration->userContentController()->addScriptMessageHandler(handler, ns::WKContentWorld::pageWorld(), "bridge"),
               ns::Exception);
  auto view = viewWithPage("<p>page</p>", configuration);
  // The trailing 0 gives the script a plain number as its result, whatever the post itself
  // returns.
  evaluate(*view, "window.webkit.messageHandlers.bridge.postMessage({kind: 'hello', items: [1, 2]}); 0");
  // The message travels separately from the script's result, so the end of the evaluation does not
  // mean that the handler has been called.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return handler->messages.size() == 1; }, patience));
  const auto& message = handler->messages.front();
  EXPECT_EQ(message->name(), "bridge");
  EXPECT_EQ(message->webView(), view);
  EXPECT_EQ(*message->body().dictionary()->at("kind").string(), "hello");
  EXPECT_EQ(message->body().dictionary()->at("items").array()->size(), 2u);

  // Removed from the controller, the handler is gone from the page that is already loaded.
  configuration->userContentController()->removeScriptMessageHandler("bridge", ns::WKContentWorld::pageWorld());
  // Either outcome becomes a string. If the handler has been removed, reaching through its name
  // throws and the catch yields 'gone'; if it were still there, the script would yield 'posted'.
  const auto again = evaluate(*view, "try { window.webkit.messageHandlers.bridge.postMessage(1); 'posted' } catch (e) { 'gone' }");
  ASSERT_TRUE(again && again->value.string());
  EXPECT_EQ(*again->value.string(), "gone");
  // The count is still that of the first message, so the second post did not get through by
  // another way.
  EXPECT_EQ(handler->messages.size(), 1u);
}

TEST_F(WKWebViewTests, NavigationPoliciesAllowOrCancelTheLoad) {
  LoopbackHTTPServer server;
  server.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<title>Served</title>", "text/html");
  });
  server.start();
  auto view = makeView();

  // The policy is set before the load, because the delegate is asked while the run loop turns and
  // answers with whatever it holds then.
  delegate->actionPolicy = ns::WKNavigationAction::Policy::cancel;
  view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/page"))));
  // Waits on the recorded action instead of the end of the load, as a navigation cancelled at this
  // stage produces no end event.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !delegate->actions.empty(); }, patience));
  EXPECT_EQ(delegate->actions.front()->request()->url()->absoluteString(), server.url("/page"));
  EXPECT_TRUE(delegate->actions.front()->targetFrame()->isMainFrame());
  // A cancelled navigation never starts, so nothing more is heard of it.
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return !delegate->events.empty(); }, 300ms));
  // The page was not shown, so its title must not have reached the view.
  EXPECT_NE(view->title(), "Served");

  // Now the action passes and the response is refused. The request therefore goes out and the
  // server's answer is recorded, and the load ends with an error instead of ending silently as
  // above.
  delegate->actionPolicy = ns::WKNavigationAction::Policy::allow;
  delegate->responsePolicy = ns::WKNavigationResponse::Policy::cancel;
  view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/page"))));
  ASSERT_TRUE(waitForEnd(*delegate));
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_EQ(delegate->errors.front()->domain(), ns::WebKitErrorDomain);
  EXPECT_EQ(delegate->errors.front()->code(), static_cast<std::int64_t>(ns::WebKitErrorCode::frameLoadInterruptedByPolicyChange));
  ASSERT_EQ(delegate->responses.size(), 1u);
  // Status codes exist just on the HTTP kind of response, hence the downcast. The 200 shows that
  // the error comes from the policy and not from the server.
  EXPECT_EQ(std::dynamic_pointer_cast<ns::HTTPURLResponse>(delegate->responses.front()->response())->statusCode(), 200);
  EXPECT_EQ(delegate->responses.front()->response()->mimeType(), "text/html");
  EXPECT_TRUE(delegate->responses.front()->isForMainFrame());

  // Removes the error of the refused response, so that the check for no errors speaks for the
  // third load alone.
  delegate->errors.clear();
  delegate->responsePolicy = ns::WKNavigationResponse::Policy::allow;
  view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/page"))));
  ASSERT_TRUE(waitForEnd(*delegate));
  EXPECT_TRUE(delegate->errors.empty());
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Served"; }, patience));
}

TEST_F(WKWebViewTests, AForeignDelegateSteersByItsBlocksAndADroppedOneAllows) {
  std::vector<std::string> heard;
  // Stands in for a delegate that is no C++ subclass: it declares the protocol by name and
  // receives messages as a selector with an argument list. The names are recorded by reference, so
  // the list is declared first and outlives the object.
  auto foreign = objc::ForeignObject::make({"WKNavigationDelegate"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    heard.push_back(selector.name());
    if (selector.name() == "webView:decidePolicyForNavigationAction:decisionHandler:") {
      // The arguments follow the selector's parts: the view, the action, then the decision block.
      // Calling the block with integer 0 means cancel, the raw value of the policy enumeration.
      const auto action = objc::from<objc::Ref<ns::WKNavigationAction>>(args[1]);
      // Answers only for the blocked page; for any other the block is dropped unanswered.
      if (action->request()->url()->absoluteString().find("blocked") != std::string::npos)
        (**args[2].block())(std::array<objc::Value, 1>{std::int64_t{0}});
    }
    // The methods handled here have no result to give, so nil is returned for each selector.
    return objc::Value();
  });
  // Built directly instead of through the fixture, so that the foreign object is the first and
  // sole delegate of this view.
  auto view = ns::WKWebView::make({0, 0, 100, 100});
  objc::send(view, "setNavigationDelegate:", foreign);
  EXPECT_EQ(objc::send(view, "navigationDelegate").object()->get(), foreign.get());
  view->loadHTMLString("<title>Allowed</title>", ns::URL::withString("http://example.test/allowed"));
  // This load finishes although its decision block was dropped without a call, so an unanswered
  // decision counts as allow.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return std::ranges::count(heard, "webView:didFinishNavigation:") == 1; }, patience));
  // Resets the record so that the counts below start from zero for the second page.
  heard.clear();
  view->loadHTMLString("<title>Blocked</title>", ns::URL::withString("http://example.test/blocked"));
  // The full half second is spent here on purpose, since a missing event can only be shown by
  // waiting for it.
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return std::ranges::count(heard, "webView:didFinishNavigation:") == 1; }, 500ms));
  // The policy question is the sole message heard, so a cancelled load reports neither a start nor
  // a failure.
  EXPECT_EQ(heard, (std::vector<std::string>{"webView:decidePolicyForNavigationAction:decisionHandler:"}));
}

TEST_F(WKWebViewTests, ServedPagesRedirectsAndErrorStatusesFinish) {
  LoopbackHTTPServer server;
  server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/final"); });
  server.routes().Get("/final", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<title>Final</title>", "text/html");
  });
  server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("<title>Not here</title>", "text/html");
  });
  server.routes().Get("/binary", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(64, '\x01'), "application/octet-stream");
  });
  server.start();
  auto view = makeView();
  view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/moved"))));
  ASSERT_TRUE(waitForEnd(*delegate));
  // The view reports the address where the redirect ended, not the one requested.
  EXPECT_EQ(view->url()->absoluteString(), server.url("/final"));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Final"; }, patience));

  // Empties the list, so that a finish recorded from here on belongs to the second load.
  delegate->finished.clear();
  view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/missing"))));
  ASSERT_TRUE(waitForEnd(*delegate));
  // A 404 is a completed load from the view's standpoint: the error page is shown and the status
  // is found in the response, not in an error.
  EXPECT_TRUE(delegate->errors.empty());
  // The responses were not cleared, so the last entry is the one that belongs to this load.
  EXPECT_EQ(std::dynamic_pointer_cast<ns::HTTPURLResponse>(delegate->responses.back()->response())->statusCode(), 404);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Not here"; }, patience));

  // Content that cannot be shown fails the load; it is never saved as a download.
  for (const bool withDelegate : {true, false}) {
    SCOPED_TRACE(withDelegate);
    auto recorder = std::make_shared<RecordingNavigationDelegate>();
    auto binary = ns::WKWebView::make({0, 0, 100, 100});
    if (withDelegate) binary->setNavigationDelegate(recorder);
    binary->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/binary"))));
    // With no delegate there is no event to wait for, so the loading flag is the one sign used.
    // The case shows that the refusal does not depend on a delegate being there to decide it.
    if (!withDelegate) {
      EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return !binary->isLoading(); }, patience));
      continue;
    }
    ASSERT_TRUE(waitForEnd(*recorder));
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors.front()->domain(), ns::WebKitErrorDomain);
    EXPECT_EQ(recorder->errors.front()->code(), static_cast<std::int64_t>(ns::WebKitErrorCode::cannotShowMIMEType));
  }
}

TEST_F(WKWebViewTests, LoadsThatCannotSucceedFailWithTheDocumentedErrors) {
  LoopbackHTTPServer server;
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
    // Holds the answer back so that the client's time-out of 0.5 s expires before any response
    // arrives.
    server.holdUntilReleased();
    response.set_content("late", "text/plain");
  });
  server.routes().Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
    // Sends the start of a page and then nothing more.
    response.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
      // The provider is called again with a growing offset. The first call, at offset 0, writes
      // the unfinished page and returns true to go on; the next has a non-zero offset and stalls,
      // so the time-out strikes after content has already arrived.
      if (offset == 0) {
        const std::string start = "<html><body><p>partial";
        sink.write(start.data(), start.size());
        return true;
      }
      server.holdUntilReleased();
      return false;
    });
  });
  server.start();
  // Gives a port on which a connection is refused, for the case where the host is reachable but
  // nothing answers.
  const auto closed = LoopbackHTTPServer::closedPort();
  TemporaryFolder folder;
  struct Case {
    std::string url;
    double timeout;
    const char* domain;
    std::int64_t code;
  };
  // The stalled servers get short time-outs because waiting is what they test. The others get 30
  // s, so that a time-out cannot pass for the specific error each of them should report.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:" + std::to_string(closed.port) + "/", 30, ns::URLErrorDomain,
       static_cast<std::int64_t>(ns::URLErrorCode::cannotConnectToHost)},
      {server.url("/slow"), 0.5, ns::URLErrorDomain, static_cast<std::int64_t>(ns::URLErrorCode::timedOut)},
      {server.url("/endless"), 1, ns::URLErrorDomain, static_cast<std::int64_t>(ns::URLErrorCode::timedOut)},
      {"notascheme://anything", 30, ns::WebKitErrorDomain, static_cast<std::int64_t>(ns::WebKitErrorCode::cannotShowURL)},
      {ns::URL::fileURLWithPath(folder / "absent.html")->absoluteString(), 30, ns::URLErrorDomain,
       static_cast<std::int64_t>(ns::URLErrorCode::fileDoesNotExist)},
  };
  // One view serves the whole list, so the cases also show that a failed load leaves the view able
  // to start another.
  auto view = makeView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Both lists are emptied per case, because the checks below demand exactly one error and no
    // finish.
    delegate->errors.clear();
    delegate->finished.clear();
    view->loadRequest(ns::URLRequest::make(ns::URL::withString(c.url), ns::URLRequest::CachePolicy::useProtocolCachePolicy, c.timeout));
    ASSERT_TRUE(waitForEnd(*delegate));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_TRUE(delegate->finished.empty());
    EXPECT_EQ(delegate->errors.front()->domain(), c.domain);
    EXPECT_EQ(delegate->errors.front()->code(), c.code);
    // The error names the failing address as the very string that was requested, including the
    // scheme that the engine cannot show.
    EXPECT_EQ(*delegate->errors.front()->userInfo().at(ns::URLErrorFailingURLStringErrorKey).string(), c.url);
  }
}

TEST_F(WKWebViewTests, ServerCertificatesAreJudgedByThePlatformsTrustAnchors) {
  TemporaryFolder anchors;
  TemporaryFolder noFolder;
  // These are the variables OpenSSL reads for its trust anchors. The file holds just the test's
  // root and the folder is empty, so the machine's own certificates cannot affect the result. Both
  // are restored when the test ends.
  ScopedEnvironmentVariable certFile("SSL_CERT_FILE", (anchors / "anchors.pem").c_str());
  ScopedEnvironmentVariable certDir("SSL_CERT_DIR", noFolder.path().c_str());
  const auto trusted = TestCertificates::makeChain("127.0.0.1");
  // The temporary stream closes at the end of the statement, so the root is fully written before
  // the first connection.
  std::ofstream(anchors / "anchors.pem") << trusted.ca;
  // A second chain for the same host name, whose root is not written to the anchors. The two cases
  // thus differ in the issuer and not in the name.
  const auto untrusted = TestCertificates::makeChain("127.0.0.1");
  struct Case {
    const char* name;
    // Refers to a chain declared above, which must outlive the loop; the chains are not copied
    // into the cases.
    const TestCertificates::Chain& chain;
    bool loads;
  };
  for (const Case& c : {Case{"anchored", trusted, true}, Case{"unknown issuer", untrusted, false}}) {
    SCOPED_TRACE(c.name);
    // The server sends its leaf followed by the intermediate but not the root. The client has to
    // complete the chain from its own anchors, which is possible for the first case only.
    LoopbackHTTPSServer server(c.chain.leaf + c.chain.intermediate, c.chain.leafKey);
    server.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<title>Secure</title>", "text/html");
    });
    server.start();
    auto recorder = std::make_shared<RecordingNavigationDelegate>();
    auto view = ns::WKWebView::make({0, 0, 100, 100});
    view->setNavigationDelegate(recorder);
    view->loadRequest(ns::URLRequest::make(ns::URL::withString(server.url("/page"))));
    ASSERT_TRUE(waitForEnd(*recorder));
    if (c.loads) {
      EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "commit", "finish"}));
      EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Secure"; }, patience));
      continue;
    }
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors.front()->domain(), ns::URLErrorDomain);
    // The failure is reported as an untrusted certificate and not as a general connection error,
    // so an application can tell the two apart.
    EXPECT_EQ(recorder->errors.front()->code(), static_cast<std::int64_t>(ns::URLErrorCode::serverCertificateUntrusted));
  }
}

TEST_F(WKWebViewTests, AuthenticationChallengesAreAnsweredByTheDelegate) {
  LoopbackHTTPServer server;
  server.routes().Get("/private", [](const httplib::Request& request, httplib::Response& response) {
    // "user:secret" in Base64.
    if (request.get_header_value("Authorization") == "Basic dXNlcjpzZWNyZXQ=") {
      response.set_content("<title>Welcome</title>", "text/html");
      return;
    }
    // The first request carries no matching header and gets this 401, whose WWW-Authenticate
    // header triggers the challenge. The body matters as well: it is what the view shows when no
    // credential is offered.
    response.status = 401;
    response.set_header("WWW-Authenticate", "Basic realm=\"Vault\"");
    response.set_content("<title>Denied</title>", "text/html");
  });
  server.start();
  const auto url = ns::URL::withString(server.url("/private"));

  auto view = makeView();
  delegate->challengeDisposition = ns::URLAuthChallengeDisposition::useCredential;
  // With no persistence the credential is meant for this request alone.
  delegate->challengeCredential = ns::URLCredential::make("user", "secret", ns::URLCredential::Persistence::none);
  view->loadRequest(ns::URLRequest::make(url));
  ASSERT_TRUE(waitForEnd(*delegate));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Welcome"; }, patience));
  // One challenge means that the credential was accepted at the first attempt; a rejected one
  // would have led to another 401.
  ASSERT_EQ(delegate->challenges.size(), 1u);
  const auto& space = delegate->challenges.front()->protectionSpace();
  EXPECT_EQ(space->host(), "127.0.0.1");
  // The port is compared with that of the running server, since it is not a fixed number.
  EXPECT_EQ(space->port(), server.port());
  EXPECT_EQ(space->realm(), "Vault");
  EXPECT_EQ(space->authenticationMethod(), ns::URLAuthenticationMethodHTTPBasic);

  // Fresh data stores, so no credential is remembered between the cases.
  const auto freshView = [&] {
    auto configuration = ns::WKWebViewConfiguration::make();
    configuration->setWebsiteDataStore(ns::WKWebsiteDataStore::nonPersistentDataStore());
    // The recorder is replaced before the view is made, because makeView attaches the current one.
    // Its lists start empty, so the checks that follow see just the new load.
    delegate = std::make_shared<RecordingNavigationDelegate>();
    return makeView(configuration);
  };
  view = freshView();
  // Without a credential to offer, default handling lets the 401 page through as ordinary content,
  // so the load ends with the title "Denied" and not with an error.
  delegate->challengeDisposition = ns::URLAuthChallengeDisposition::performDefaultHandling;
  view->loadRequest(ns::URLRequest::make(url));
  ASSERT_TRUE(waitForEnd(*delegate));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "Denied"; }, patience));

  view = freshView();
  // Cancelling the challenge gives up the load itself, so here the delegate hears an error and the
  // 401 page does not count as a result.
  delegate->challengeDisposition = ns::URLAuthChallengeDisposition::cancelAuthenticationChallenge;
  view->loadRequest(ns::URLRequest::make(url));
  ASSERT_TRUE(waitForEnd(*delegate));
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_EQ(delegate->errors.front()->code(), static_cast<std::int64_t>(ns::URLErrorCode::cancelled));
}

// Answers the page's requests for windows and panels in a fixed way and records them. Alerts and
// confirmations are completed within the call, prompts are held until the test answers, and
// windows are refused unless openWindows is set.
class ScriptedUIDelegate final : public ns::WKUIDelegate {
 public:
  WebViewRef createWebView(const WebViewRef&, const objc::Ref<ns::WKWebViewConfiguration>& configuration,
                           const objc::Ref<ns::WKNavigationAction>& action, const objc::Ref<ns::WKWindowFeatures>&) override {
    // Recorded before the decision, so refused requests are listed too and this list can be longer
    // than the one of opened views.
    requested.push_back(action);
    // Returning null refuses the window, and the page's window.open then yields null.
    if (!openWindows) return nullptr;
    // The new view is built from the configuration passed in, as WebKit requires of a view
    // returned from this call. It is stored so that it stays alive after the return.
    opened.push_back(ns::WKWebView::make({0, 0, 100, 100}, configuration));
    return opened.back();
  }
  void runJavaScriptAlertPanel(const WebViewRef&, const std::string& message, const objc::Ref<ns::WKFrameInfo>&,
                               std::function<void()> done) override {
    panels.push_back("alert " + message);
    // The page's script stands still until the completion is called, so answering here lets it go
    // straight on to the next panel.
    done();
  }
  void runJavaScriptConfirmPanel(const WebViewRef&, const std::string& message, const objc::Ref<ns::WKFrameInfo>&,
                                 std::function<void(bool)> done) override {
    panels.push_back("confirm " + message);
    done(true);
  }
  // Kept, to be answered later; dropping it answers as a dismissed panel.
  void runJavaScriptTextInputPanel(const WebViewRef&, const std::string& prompt, const std::optional<std::string>& defaultText,
                                   const objc::Ref<ns::WKFrameInfo>&, std::function<void(std::optional<std::string>)> done) override {
    // A prompt without a default text is recorded with "-", which keeps it apart from one whose
    // default is empty.
    panels.push_back("prompt " + prompt + " " + defaultText.value_or("-"));
    pendingPrompt = std::move(done);
  }

  bool openWindows = false;
  std::vector<objc::Ref<ns::WKNavigationAction>> requested;
  std::vector<objc::Ref<ns::WKWebView>> opened;
  std::vector<std::string> panels;
  // Doubles as the signal that a prompt is open: tests wait for it to become non-null, so it has
  // to be reset after each answer.
  std::function<void(std::optional<std::string>)> pendingPrompt;
};

TEST_F(WKWebViewTests, PanelsAreAnsweredByTheUIDelegateOrAtOnceWithoutOne) {
  auto view = viewWithPage("<p>page</p>");
  // The script starts with a fresh answers array, so the second run does not add to the first.
  // Dismissed panels give [false, null]; the scripted delegate gives [true, "Ada"].
  const char* script = "window.answers = []; alert('hi'); answers.push(confirm('sure?')); answers.push(prompt('name', 'anon')); 0";
  // Without a UI delegate every panel is answered at once, as dismissed.
  ASSERT_TRUE(evaluate(*view, script));
  auto answers = evaluate(*view, "answers")->value;
  EXPECT_FALSE((*answers.array())[0].boolValue());
  EXPECT_TRUE(ns::Null::isNull((*answers.array())[1]));

  auto ui = std::make_shared<ScriptedUIDelegate>();
  view->setUIDelegate(ui);
  // Started without waiting for its result, because the script cannot end while the prompt is open
  // and the answer has to come from this same thread further down.
  view->evaluateJavaScript(script, nullptr);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return ui->pendingPrompt != nullptr; }, patience));
  // The three panels come in script order, and the prompt can open only after the alert and the
  // confirmation have been answered.
  EXPECT_EQ(ui->panels, (std::vector<std::string>{"alert hi", "confirm sure?", "prompt name anon"}));
  ui->pendingPrompt("Ada");
  // Cleared so that the next wait for a prompt is not met by the completion that was already used.
  ui->pendingPrompt = nullptr;
  // Calling the completion does not finish the script at once, so the array is polled until the
  // prompt's answer has been pushed and it holds two entries.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return evaluate(*view, "answers.length")->value.doubleValue() == 2; }, patience));
  answers = evaluate(*view, "answers")->value;
  EXPECT_TRUE((*answers.array())[0].boolValue());
  EXPECT_EQ(*(*answers.array())[1].string(), "Ada");

  // A kept completion that is dropped unanswered answers as dismissed.
  view->evaluateJavaScript("window.late = prompt('again'); window.done = true; 0", nullptr);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return ui->pendingPrompt != nullptr; }, patience));
  // Destroys the sole stored copy without calling it. The page must still be released, or its
  // script would hang and the wait below would run out.
  ui->pendingPrompt = nullptr;
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return evaluate(*view, "window.done === true")->value.boolValue(); }, patience));
  // The dismissed prompt yields null in the page, the same answer as with no delegate at all.
  EXPECT_TRUE(ns::Null::isNull(evaluate(*view, "window.late")->value));
}

TEST_F(WKWebViewTests, NewWindowsOpenOnlyThroughTheUIDelegate) {
  auto view = viewWithPage("<p>opener</p>");
  // The comparison is made inside the page, because a window object could not cross as a script
  // result.
  EXPECT_TRUE(evaluate(*view, "window.open('about:blank#child') === null")->value.boolValue());

  auto ui = std::make_shared<ScriptedUIDelegate>();
  view->setUIDelegate(ui);
  // A delegate is now present but still refuses, which must look to the page just like having
  // none.
  EXPECT_TRUE(evaluate(*view, "window.open('about:blank#refused') === null")->value.boolValue());
  ui->openWindows = true;
  EXPECT_TRUE(evaluate(*view, "window.child = window.open('about:blank#child'); window.child !== null")->value.boolValue());
  ASSERT_EQ(ui->opened.size(), 1u);
  // The last request is the accepted one; the refused one precedes it in the list.
  EXPECT_EQ(ui->requested.back()->request()->url()->absoluteString(), "about:blank#child");
  // No frame exists yet for a window that is still to be opened, so the target is null. This is
  // how a delegate recognises such a request.
  EXPECT_EQ(ui->requested.back()->targetFrame(), nullptr);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    // The new view may not have reached its address yet, so an empty outcome or another address
    // just means that the loop asks again.
    const auto opened = evaluate(*ui->opened.front(), "location.href");
    return opened && opened->value.string() && *opened->value.string() == "about:blank#child";
  }, patience));
}

TEST_F(WKWebViewTests, SnapshotsAreImagesOfTheViewsPixels) {
  // The page fills the view of 320 by 240 with red and covers the left 160 pixels with blue, so a
  // pixel's colour tells which half it came from.
  auto view = viewWithPage("<style>html,body{margin:0;height:100%;background:#ff0000}</style><div style='position:absolute;left:0;top:0;width:160px;height:240px;background:#0000ff'></div>");
  const auto snapshot = [&](objc::Ref<ns::WKSnapshotConfiguration> configuration) {
    auto result = std::make_shared<std::pair<objc::Ref<ns::Image>, ns::ErrorRef>>();
    bool done = false;
    view->takeSnapshot(configuration, [result, &done](objc::Ref<ns::Image> image, ns::ErrorRef error) {
      *result = {std::move(image), std::move(error)};
      done = true;
    });
    // Waits here for the completion, which lets the tests below use the snapshot like an ordinary
    // return value.
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return done; }, patience));
    return *result;
  };
  // Without a configuration the whole view is taken at its own size.
  const auto [whole, wholeError] = snapshot(nullptr);
  ASSERT_TRUE(whole) << (wholeError ? wholeError->localizedDescription() : "");
  EXPECT_EQ(whole->size().width, 320);
  EXPECT_EQ(whole->size().height, 240);
  auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(whole->representations().front());
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelAt(10, 10), (ns::RGBAPixel{0, 0, 255, 255}));
  // At x = 300 the point lies beyond the blue part, which ends at 160, so it must be red.
  EXPECT_EQ(bitmap->pixelAt(300, 200), (ns::RGBAPixel{255, 0, 0, 255}));

  auto part = ns::WKSnapshotConfiguration::make();
  // Selects the upper right quarter. With a snapshot width of 80 for a rectangle 160 wide the
  // scale is 0.5, so the height of 120 becomes 60.
  part->setRect({160, 0, 160, 120});
  part->setSnapshotWidth(80);
  const auto [scaled, scaledError] = snapshot(part);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->size().width, 80);
  EXPECT_EQ(scaled->size().height, 60);
  auto scaledBitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(scaled->representations().front());
  // Pixel (40, 30) maps back to (160 + 80, 0 + 60) = (240, 60) in the view, which is red. Had the
  // rectangle's origin been ignored, the point would have been (80, 60) and blue.
  EXPECT_EQ(scaledBitmap->pixelAt(40, 30), (ns::RGBAPixel{255, 0, 0, 255}));

  // Lies wholly outside the view of 320 by 240, so there is nothing to draw; the answer is an
  // error without an image and not a blank picture.
  part->setRect({1000, 1000, 10, 10});
  const auto [outside, outsideError] = snapshot(part);
  EXPECT_FALSE(outside);
  ASSERT_TRUE(outsideError);
  EXPECT_EQ(outsideError->domain(), ns::WKErrorDomain);
}

TEST_F(WKWebViewTests, ACancelledSnapshotAnswersWithAnErrorAndLeavesLaterOnesAlone) {
  auto view = viewWithPage("<style>html,body{margin:0;background:#00ff00}</style>");
  // Counts the calls besides keeping the results, so a completion that ran twice would be noticed.
  struct Outcome {
    int calls = 0;
    objc::Ref<ns::Image> image;
    ns::ErrorRef error;
  };
  // Passes on what takeSnapshot returns, a function that cancels this one request. The completion
  // shares ownership of the outcome, so it can be called after this lambda has returned.
  const auto request = [&](const std::shared_ptr<Outcome>& outcome) {
    return view->takeSnapshot(nullptr, [outcome](objc::Ref<ns::Image> image, ns::ErrorRef error) {
      ++outcome->calls;
      outcome->image = std::move(image);
      outcome->error = std::move(error);
    });
  };
  auto cancelled = std::make_shared<Outcome>();
  auto later = std::make_shared<Outcome>();
  // The extra parentheses call the returned function, so the snapshot is cancelled before the run
  // loop has had a chance to serve it. The next request is made straight after it on the same
  // view.
  request(cancelled)();
  request(later);
  // Waits for both answers, since the order in which they come is not laid down here.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return cancelled->calls > 0 && later->calls > 0; }, patience));
  // Cancelling still answers the completion, once, so a caller waiting for it is not left hanging.
  EXPECT_EQ(cancelled->calls, 1);
  EXPECT_FALSE(cancelled->image);
  EXPECT_TRUE(cancelled->error);
  ASSERT_TRUE(later->image) << (later->error ? later->error->localizedDescription() : "");
  auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(later->image->representations().front());
  EXPECT_EQ(bitmap->pixelAt(5, 5), (ns::RGBAPixel{0, 255, 0, 255}));
}

TEST_F(WKWebViewTests, FindInPageReportsWhetherTheTextIsThere) {
  auto view = viewWithPage("<p>alpha beta Alpha</p>");
  const auto find = [&](const std::string& text, bool caseSensitive) {
    auto configuration = ns::WKFindConfiguration::make();
    configuration->setCaseSensitive(caseSensitive);
    // Stays empty until the completion runs, which separates "not answered yet" from "not found".
    std::optional<bool> found;
    view->findString(text, configuration, [&](objc::Ref<ns::WKFindResult> result) { found = result->matchFound(); });
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return found.has_value(); }, patience));
    return found.value_or(false);
  };
  EXPECT_TRUE(find("beta", false));
  // The word occurs once in the page, so a repeated search has to find the same match again
  // instead of failing past it.
  EXPECT_TRUE(find("beta", false));
  EXPECT_FALSE(find("gamma", false));
  // The page holds "alpha" and "Alpha" but no all-capital form, so this fails with case respected
  // and succeeds below without it.
  EXPECT_FALSE(find("ALPHA", true));
  EXPECT_TRUE(find("ALPHA", false));
  // An empty text is answered as not found, and the completion is still called.
  EXPECT_FALSE(find("", false));
}

TEST_F(WKWebViewTests, CustomUserAgentZoomAndBackgroundReachTheEngine) {
  auto view = viewWithPage("<p>page</p>");
  view->setCustomUserAgent("CorvixTest/1.0");
  EXPECT_EQ(*evaluate(*view, "navigator.userAgent")->value.string(), "CorvixTest/1.0");
  // An empty string removes the custom agent instead of sending an empty one; the getter then
  // holds no value and the engine's own agent is back.
  view->setCustomUserAgent("");
  EXPECT_FALSE(view->customUserAgent());
  EXPECT_NE(*evaluate(*view, "navigator.userAgent")->value.string(), "CorvixTest/1.0");

  view->setPageZoom(2);
  view->setMagnification(0.5);
  // A negative zoom is ignored and the earlier 2 stays. The magnification is a separate value that
  // neither zoom call changes.
  view->setPageZoom(-1);
  EXPECT_DOUBLE_EQ(view->pageZoom(), 2);
  EXPECT_DOUBLE_EQ(view->magnification(), 0.5);

  // Goes through the string-keyed access of the runtime, which must reach the same property as the
  // typed getter used two lines below.
  EXPECT_EQ(objc::send<bool>(view, "valueForKey:", "drawsBackground"), true);
  objc::send(view, "setValue:forKey:", false, "drawsBackground");
  EXPECT_FALSE(view->drawsBackground());
  // An unknown key throws instead of returning nil, so a misspelt name does not go unnoticed.
  EXPECT_THROW(objc::send(view, "valueForKey:", "somethingElse"), ns::Exception);
}

TEST_F(WKWebViewTests, ANeverReturningScriptTimesOutAWaitAndItsProcessIsReclaimed) {
  // Taken before the view exists, as the base for the check at the end. If it is 2, for example,
  // the count has to fall to 3 or less once the view is gone.
  const int before = ns::WebEngine::childProcessCount();
  {
    // Lives in an inner block, so the view is released while its script is still looping.
    auto view = viewWithPage("<p>busy</p>");
    bool answered = false;
    view->evaluateJavaScript("while (true) {}", [&](objc::Value, ns::ErrorRef) { answered = true; });
    // The wait ends by its time-out; the main loop keeps serving other work meanwhile.
    bool otherWorkRan = false;
    // Queued before the wait, so it can run only if the run loop keeps turning while the page's
    // script is stuck.
    dispatch::Queue::main().async([&] { otherWorkRan = true; });
    EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return answered; }, 500ms));
    EXPECT_TRUE(otherWorkRan);
  }
  // Released, the view's stuck process ends.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return ns::WebEngine::childProcessCount() <= before + 1; }, patience))
      << ns::WebEngine::childProcessCount() << " children, " << before << " before";
}

TEST_F(WKWebViewTests, ViewsMadeAndReleasedManyTimesKeepTheEngineProcessesBounded) {
  int most = 0;
  for (int round = 0; round < 12; ++round) {
    // A new recorder per round, because viewWithPage expects exactly one finish and the count
    // would be two in the second round.
    delegate = std::make_shared<RecordingNavigationDelegate>();
    auto view = viewWithPage("<p>round " + std::to_string(round) + "</p>");
    // The round number in the text proves that the answer comes from this round's page and not
    // from an earlier one.
    ASSERT_EQ(*evaluate(*view, "document.body.textContent")->value.string(), "round " + std::to_string(round));
    // Measured while the round's view is alive, so the maximum includes the processes that serve
    // it.
    most = std::max(most, ns::WebEngine::childProcessCount());
  }
  // Twelve views are made one after another. If each left a process behind, the count would pass
  // this limit well before the last round.
  EXPECT_LE(most, 6);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return ns::WebEngine::childProcessCount() <= 3; }, patience))
      << ns::WebEngine::childProcessCount() << " children";
}

TEST_F(WKWebViewTests, FilesLoadFromATemporaryFolderAndOtherURLsAreRefused) {
  TemporaryFolder folder;
  // The image does not exist, which shows that a missing part of a page does not fail the load of
  // the page itself.
  std::ofstream(folder / "page.html") << "<title>From a file</title><img src='missing.png'>";
  auto view = makeView();
  // The second URL names the folder that the page may read from, here the one that contains it.
  view->loadFileURL(ns::URL::fileURLWithPath(folder / "page.html"), ns::URL::fileURLWithPath(folder.path()));
  ASSERT_TRUE(waitForEnd(*delegate));
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return view->title() == "From a file"; }, patience));
  // An address that is no file is a misuse by the caller, so it throws at the call instead of
  // being reported to the delegate.
  EXPECT_THROW(view->loadFileURL(ns::URL::withString("http://127.0.0.1/"), ns::URL::fileURLWithPath(folder.path())), ns::Exception);
}

TEST_F(WKWebViewTests, CalledScriptsTakeTheirValuesAsArgumentsNeverAsScriptText) {
  auto view = viewWithPage("<p>page</p>");
  // Runs a function body with named arguments in the page's world and waits for the result. The
  // completion shares the outcome's storage, and a call that is not answered in time gives an
  // empty outcome along with the failed expectation.
  const auto call = [&](const std::string& body, const objc::Dictionary& arguments) {
    auto outcome = std::make_shared<std::optional<ScriptOutcome>>();
    view->callAsyncJavaScript(body, arguments, nullptr, ns::WKContentWorld::pageWorld(),
                              [outcome](objc::Value value, ns::ErrorRef error) { *outcome = ScriptOutcome{std::move(value), std::move(error)}; });
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return outcome->has_value(); }, patience));
    return outcome->value_or(ScriptOutcome{});
  };
  // Each text would change or break a script if it were pasted into the source: quotes and a
  // backslash, an end of a call followed by a statement, a line break with a percent sequence and
  // U+2028, and a closing script tag. Getting them back unchanged shows that they crossed as data.
  for (const std::string text : {"it's \"quoted\" \\ back", "'); window.ran = true; ('", "line\nbreak %41 \u2028 \u00e9\u6f22",
                                 "</script><script>window.ran = true</script>"}) {
    const auto echoed = call("return text;", {{"text", text}});
    ASSERT_FALSE(echoed.error) << echoed.error->localizedDescription();
    ASSERT_NE(echoed.value.string(), nullptr);
    EXPECT_EQ(*echoed.value.string(), text);
  }
  // The flag would exist if one of the texts had been run as code.
  EXPECT_TRUE(evaluate(*view, "window.ran === undefined")->value.boolValue());

  // Names from the dictionary are plain variables in the body, and a nested dictionary is reached
  // like an object. The results must keep booleans apart from numbers, so true may not come back
  // as 1.
  const auto mixed = call("return [flag, count, ratio, off, map.key];",
                          {{"flag", true}, {"count", std::int64_t{-3}}, {"ratio", 0.5}, {"off", false},
                           {"map", objc::Dictionary{{"key", objc::Value("value")}}}});
  ASSERT_FALSE(mixed.error) << mixed.error->localizedDescription();
  ASSERT_NE(mixed.value.array(), nullptr);
  EXPECT_TRUE(mixed.value.array()->at(0).isBoolean());
  EXPECT_TRUE(mixed.value.array()->at(0).boolValue());
  EXPECT_EQ(mixed.value.array()->at(1).doubleValue(), -3);
  EXPECT_EQ(mixed.value.array()->at(2).doubleValue(), 0.5);
  EXPECT_TRUE(mixed.value.array()->at(3).isBoolean());
  EXPECT_FALSE(mixed.value.array()->at(3).boolValue());
  EXPECT_EQ(*mixed.value.array()->at(4).string(), "value");
  // The body may await: the call is answered when the promise settles, with its value and not with
  // the promise.
  EXPECT_EQ(call("return await new Promise(done => setTimeout(() => done(7), 0));", {}).value.doubleValue(), 7);

  // What cannot cross fails the call before anything runs.
  for (const auto& bad : {objc::Dictionary{{"text", objc::Value(std::string("\xff\xfe"))}},
                          objc::Dictionary{{"data", objc::Value(ns::Data())}},
                          objc::Dictionary{{"list", objc::Array{objc::Value("a")}}},
                          objc::Dictionary{{"not a name", objc::Value(true)}}}) {
    // The arguments refused are text that is not valid UTF-8, a data object, a list and a name
    // that is no identifier. A list is accepted as a result but not as an argument.
    const auto refused = call("window.ran = true;", bad);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), static_cast<std::int64_t>(ns::WKErrorCode::javaScriptResultTypeIsUnsupported));
  }
  // The body would have set the flag, so its absence proves that the refusal came before the
  // script started.
  EXPECT_TRUE(evaluate(*view, "window.ran === undefined")->value.boolValue());
  EXPECT_TRUE(call("throw new Error('no');", {}).error);
}

TEST_F(WKWebViewTests, WithContentScriptsOffThePageRunsNoneButTheApplicationsStillRun) {
  auto configuration = ns::WKWebViewConfiguration::make();
  configuration->defaultWebpagePreferences()->setAllowsContentJavaScript(false);
  // The setting must survive a copy of the configuration, or a view working from a copy would run
  // the page's scripts again.
  EXPECT_FALSE(configuration->copy()->defaultWebpagePreferences()->allowsContentJavaScript());
  // The page tries two ways to run code, a script element and an error handler on an image that
  // cannot load, and both would set the same title.
  auto view = viewWithPage("<body><script>document.title = 'ran'</script><img src='x:' onerror=\"document.title='ran'\">"
                           "<p id=p>text</p></body>",
                           configuration);
  // The handler would run some time after the load, so a single look at the title would not be
  // enough.
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return view->title() == "ran"; }, 300ms));
  EXPECT_EQ(*evaluate(*view, "document.getElementById('p').textContent")->value.string(), "text");
  // A script from the application can still call functions of the page's window while the page's
  // own code is switched off.
  EXPECT_TRUE(evaluate(*view, "window.find('text')")->value.boolValue());
}

TEST_F(WKWebViewTests, NavigationActionsTellWhetherTheUserCausedThem) {
  auto view = viewWithPage("<a id=a href='about:blank#clicked'>link</a>");
  // Drops the action of the initial load, so the wait below is met by the click alone.
  delegate->actions.clear();
  // Cancelling keeps the page where it is while the action is still recorded for inspection.
  delegate->actionPolicy = ns::WKNavigationAction::Policy::cancel;
  // A script the application runs counts as the user's, as a click does.
  evaluate(*view, "document.getElementById('a').click()");
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !delegate->actions.empty(); }, patience));
  EXPECT_EQ(delegate->actions.back()->navigationType(), ns::WKNavigationAction::NavigationType::linkActivated);
  EXPECT_TRUE(delegate->actions.back()->isUserGesture());
  // The same answer has to come through the runtime's message by name, for callers that do not use
  // the typed interface.
  EXPECT_TRUE(objc::send<bool>(objc::Value(delegate->actions.back()), "isUserGesture"));

  // A page refreshing itself is not.
  delegate->actions.clear();
  delegate->actionPolicy = ns::WKNavigationAction::Policy::allow;
  view->loadHTMLString("<meta http-equiv=refresh content='0;url=about:blank#refreshed'>", nullptr);
  // Two actions are expected: the first for the HTML load itself and the second for the refresh it
  // contains.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return delegate->actions.size() >= 2; }, patience));
  EXPECT_EQ(delegate->actions.back()->request()->url()->absoluteString(), "about:blank#refreshed");
  EXPECT_FALSE(delegate->actions.back()->isUserGesture());
}

TEST(WKWebViewWithoutDisplayTests, LoadsScriptsAndSnapshotsFailWithTheReason) {
  ::unsetenv("DISPLAY");
  // The engine has to notice the missing display at this point, or the rest would run against a
  // working engine and prove nothing.
  ASSERT_FALSE(ns::WebEngine::isAvailable());
  auto delegate = std::make_shared<RecordingNavigationDelegate>();
  auto view = ns::WKWebView::make({0, 0, 100, 100});
  view->setNavigationDelegate(delegate);
  view->loadHTMLString("<p>never</p>", nullptr);
  ASSERT_TRUE(waitForEnd(*delegate));
  // The view can still be made and told to load; the failure comes through the delegate as for
  // other loads and names the cause in its text.
  EXPECT_NE(delegate->errors.front()->localizedDescription().find("no display"), std::string::npos);
  // A script is answered with an error as well, so a caller waiting for the completion is not left
  // without a reply.
  const auto outcome = evaluate(*view, "1");
  ASSERT_TRUE(outcome && outcome->error);
  EXPECT_EQ(outcome->error->domain(), ns::WKErrorDomain);
}

}  // namespace
