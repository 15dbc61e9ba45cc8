/*
 * Runs the loader in a real web engine against a loopback server and checks what its completion
 * delivers. SetUp registers one route for each page behaviour, such as late script work, a
 * redirect, a held answer or a second navigation. Outcomes collects the deliveries, and its wait()
 * turns the main run loop until the first arrives, so the tests block without starving the main
 * thread. The remaining tests reach the class by name and selector and check that its forbidden
 * initialisers stop or throw.
 */
#include "CorvixNativeUI/Networking/HTMLLoader/VXWebViewHTMLLoader.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"

#include <chrono>
#include <mutex>

#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoaderWebView.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitErrors.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace std::chrono_literals;
// Longer than the time-outs the tests give their loaders, so a load that times out is still seen
// as a delivered error.
constexpr auto patience = 30s;

struct Outcome {
  std::optional<std::string> html;
  ns::ErrorRef error;
  // Taken inside the completion itself, as the thread can't be told afterwards.
  bool onMainThread = false;
};

// Every completion a load delivered, in order.
struct Outcomes {
  std::vector<Outcome> delivered;
  VXHTMLLoader::Completion completion() {
    // The completion keeps a bare pointer to this object, so an Outcomes has to outlive the loads
    // that were given it.
    return [this](std::optional<std::string> html, ns::ErrorRef error) {
      delivered.push_back({std::move(html), std::move(error), ns::Thread::isMainThread()});
    };
  }
  bool wait() {
    return ns::RunLoop::main().runUntil([&] { return !delivered.empty(); }, patience);
  }
};

class VXWebViewHTMLLoaderTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    server.routes().Get("/later", [](const httplib::Request&, httplib::Response& response) {
      // The markup is put together by the script, so its own source never holds it.
      response.set_content("<body><script>addEventListener('load', () => setTimeout(() => { document.body.innerHTML = '<b>' + 'la' + 'te</b>'; }, 1000))"
                           "</script></body>",
                           "text/html");
    });
    server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/final"); });
    server.routes().Get("/final", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<body>final page</body>", "text/html");
    });
    // The handler runs outside the test's thread, hence the lock around agents, which the test
    // body takes as well.
    server.routes().Get("/agent", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      agents.push_back(request.get_header_value("User-Agent"));
      response.set_content("<body>agent</body>", "text/html");
    });
    server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      server.holdUntilReleased();
      response.set_content("late", "text/plain");
    });
    // The page finishes loading and 50 ms later sends itself to a port where nothing listens,
    // which gives a navigation that fails after the first one succeeded.
    server.routes().Get("/wander", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content("<body>first<script>setTimeout(() => { location.href = 'http://127.0.0.1:" +
                               std::to_string(closed.port) + "/'; }, 50)</script></body>",
                           "text/html");
    });
    server.start();
  }

  // Makes a new loader for a path of the running server; the defaults are no user agent of its own
  // and a 10 s time-out.
  objc::Ref<VXWebViewHTMLLoader> loader(const std::string& path, std::optional<std::string> userAgent = std::nullopt,
                                        double timeout = 10) {
    return VXWebViewHTMLLoader::make(ns::URL::withString(server.url(path)), std::move(userAgent), timeout);
  }

  LoopbackHTTPServer::ClosedPort closed = LoopbackHTTPServer::closedPort();
  LoopbackHTTPServer server;
  std::mutex mutex;
  std::vector<std::string> agents;
};

TEST_F(VXWebViewHTMLLoaderTests, TheDelayLetsThePagesScriptsFinishTheirWork) {
  Outcomes now, later;
  // The temporary loader is released at the end of this statement, so the load has to carry on
  // without the caller's reference.
  loader("/later")->load(now.completion());
  auto delayed = loader("/later");
  // The page changes itself 1 s after its load event. With a delay of 2 s the HTML is read after
  // that change, while the load without a delay reads it before.
  delayed->setDelay(2);
  delayed->load(later.completion());
  // A change of the delay after the call does not reach that load.
  delayed->setDelay(0);
  ASSERT_TRUE(now.wait());
  ASSERT_TRUE(later.wait());
  EXPECT_EQ(now.delivered.front().html->find("<b>late</b>"), std::string::npos);
  EXPECT_NE(later.delivered.front().html->find("<b>late</b>"), std::string::npos);
  EXPECT_TRUE(now.delivered.front().onMainThread);
}

TEST_F(VXWebViewHTMLLoaderTests, ARedirectIsFollowedToTheFinalPage) {
  Outcomes outcomes;
  // The server answers /moved with a redirect only, so the text can come from /final alone.
  loader("/moved")->load(outcomes.completion());
  ASSERT_TRUE(outcomes.wait());
  EXPECT_NE(outcomes.delivered.front().html->find("final page"), std::string::npos);
}

TEST_F(VXWebViewHTMLLoaderTests, TheUserAgentReachesTheServerAsGiven) {
  Outcomes given, none;
  loader("/agent", "Corvix HTML Loader/2 (test)")->load(given.completion());
  // Waiting here before the second load fixes the order of agents: index 0 is the given string,
  // index 1 the default one.
  ASSERT_TRUE(given.wait());
  loader("/agent")->load(none.completion());
  ASSERT_TRUE(none.wait());
  std::lock_guard lock(mutex);
  ASSERT_EQ(agents.size(), 2u);
  EXPECT_EQ(agents[0], "Corvix HTML Loader/2 (test)");
  // Without a string of its own the loader leaves WebKit's default user agent in place, which
  // names AppleWebKit.
  EXPECT_NE(agents[1].find("AppleWebKit"), std::string::npos) << agents[1];
}

// Goes through three ways to fail: a refused connection, an answer held back past a 0.5 s
// time-out, and a null URL. All must give the URL error domain with the code listed beside the
// loader.
TEST_F(VXWebViewHTMLLoaderTests, FailuresGiveNoHTMLAndTheWebViewsErrorOnTheMainThread) {
  struct Case {
    objc::Ref<VXWebViewHTMLLoader> loader;
    std::int64_t code;
  };
  const std::vector<Case> cases = {
      {VXWebViewHTMLLoader::make(ns::URL::withString("http://127.0.0.1:" + std::to_string(closed.port) + "/"), std::nullopt, 10),
       static_cast<std::int64_t>(ns::URLErrorCode::cannotConnectToHost)},
      {loader("/slow", std::nullopt, 0.5), static_cast<std::int64_t>(ns::URLErrorCode::timedOut)},
      {VXWebViewHTMLLoader::make(nullptr, std::nullopt, 10), static_cast<std::int64_t>(ns::URLErrorCode::badURL)},
  };
  for (const auto& c : cases) {
    Outcomes outcomes;
    // Called from another thread, the load returns at once and completes on the main thread.
    auto caller = ns::Thread::make([&] { c.loader->load(outcomes.completion()); });
    caller->start();
    // The thread's block borrows outcomes and c by reference, so the loop must not move on before
    // the delivery.
    ASSERT_TRUE(outcomes.wait());
    const auto& outcome = outcomes.delivered.front();
    EXPECT_FALSE(outcome.html);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain(), ns::URLErrorDomain);
    EXPECT_EQ(outcome.error->code(), c.code);
    EXPECT_TRUE(outcome.onMainThread);
  }
}

// The second navigation fails about 50 ms after the page loads, well inside the 1 s delay. The
// completion must still deliver the first page's HTML, and the failure must not add another
// delivery.
TEST_F(VXWebViewHTMLLoaderTests, ALaterNavigationFailureDoesNotCompleteASecondTime) {
  Outcomes outcomes;
  auto wandering = loader("/wander");
  wandering->setDelay(1);
  wandering->load(outcomes.completion());
  // Drops the test's only reference while the load is still waiting out its delay.
  wandering = nullptr;
  ASSERT_TRUE(outcomes.wait());
  EXPECT_NE(outcomes.delivered.front().html->find("first"), std::string::npos);
  // Here running out of time is the pass: the loop turns for one more second and must not see a
  // second delivery.
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return outcomes.delivered.size() > 1; }, 1s));
}

TEST_F(VXWebViewHTMLLoaderTests, TheRuntimeReachesTheLoaderByNameAndSelector) {
  // The empty Value passes nil for the user agent, which must read back as nil below.
  auto made = objc::send(objc::Value(&objc::requireClass("VXWebViewHTMLLoader")), "initWithURL:userAgentString:timeout:",
                         ns::URL::withString(server.url("/final")), objc::Value(), 7.5);
  EXPECT_TRUE(objc::conformsToProtocol(made, "VXHTMLLoader"));
  // 7.5 and 0.25 are exact in binary, so comparing the doubles for equality is sound.
  EXPECT_EQ(objc::send<double>(made, "timeout"), 7.5);
  EXPECT_TRUE(objc::send(made, "userAgentString").isNil());
  EXPECT_EQ(objc::send<double>(made, "delay"), 0);
  objc::send(made, "setDelay:", 0.25);
  EXPECT_EQ(objc::send<double>(made, "delay"), 0.25);
  EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(made, "url")->absoluteString(), server.url("/final"));
}

// EXPECT_DEATH runs its statement in a child process and matches the pattern against what that
// process wrote to stderr, so the test program itself survives.
TEST(VXWebViewHTMLLoaderDeathTests, ThePlainInitializersStopTheProgram) {
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXWebViewHTMLLoader")), "init"), "init");
  // The loader's own web view is made only by the loader: it cannot be allocated, and a made one
  // refuses to be initialised again.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXWebViewHTMLLoader.VXHTMLLoaderWebView")),
                          "initWithFrame:configuration:", objc::Array{0, 0, 1, 1}, objc::Value()),
               "cannot be instantiated");
  // Unlike the two cases above, this one raises an exception that can be caught, and it is sent to
  // an instance already made.
  EXPECT_THROW(objc::send(VXHTMLLoaderWebView::make(std::nullopt), "initWithCoder:", objc::Value()), ns::Exception);
}

}  // namespace
