/*
 * Loads pages from a local server through the C functions c_html_load_start and c_html_load_clear.
 * Each test starts a load and turns the main run loop until the C completion sets done, then reads
 * the copied text or error from the one shared load struct. An HTTP error status still yields
 * HTML, while a refused connection yields a domain and code.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "CorvixNativeUI/Networking/HTMLLoader/testdata/c_html_loader.h"
#include "Platform/Dispatch/RunLoop.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace std::chrono_literals;

class VXWebViewHTMLLoaderFromCTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    server.routes().Get("/built", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><body><script>var p = document.createElement('p'); p.id = 'added'; "
                           "p.textContent = 'made by script'; document.body.appendChild(p);</script></body></html>",
                           "text/html");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<html><body>No such page</body></html>", "text/html");
    });
    server.start();
  }
  void TearDown() override { c_html_load_clear(&load); }

  void loadFromC(const std::string& url) {
    // The loader's 10 s time-out ends before the 30 s wait, so a stuck load shows up as a
    // delivered error.
    ASSERT_EQ(c_html_load_start(url.c_str(), nullptr, 10, 0, &load), 0);
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return load.done != 0; }, 30s));
  }

  LoopbackHTTPServer server;
  // Starts zeroed, so TearDown frees only null pointers when no load was begun.
  c_html_load load{};
};

TEST_F(VXWebViewHTMLLoaderFromCTests, TheHTMLHoldsWhatThePagesScriptBuilt) {
  loadFromC(server.url("/built"));
  ASSERT_NE(load.html, nullptr);
  EXPECT_EQ(load.error_domain, nullptr);
  // The served source holds no such tag, only the calls that create it, so a match means the
  // document was read after the script ran.
  EXPECT_NE(std::string(load.html).find("<p id=\"added\">made by script</p>"), std::string::npos) << load.html;
  EXPECT_TRUE(std::string(load.html).starts_with("<html>"));
}

TEST_F(VXWebViewHTMLLoaderFromCTests, ANotFoundPageIsStillAPageAndAClosedPortIsAnError) {
  loadFromC(server.url("/missing"));
  ASSERT_NE(load.html, nullptr);
  EXPECT_NE(std::string(load.html).find("No such page"), std::string::npos);
  EXPECT_EQ(load.error_domain, nullptr);

  // c_html_load_start zeroes the struct without freeing it, so the first page's copy must go
  // before the second load.
  c_html_load_clear(&load);
  const auto closed = LoopbackHTTPServer::closedPort();
  loadFromC("http://127.0.0.1:" + std::to_string(closed.port) + "/");
  EXPECT_EQ(load.html, nullptr);
  ASSERT_NE(load.error_domain, nullptr);
  EXPECT_STREQ(load.error_domain, "NSURLErrorDomain");
  EXPECT_EQ(load.error_code, -1004);
}

}  // namespace
