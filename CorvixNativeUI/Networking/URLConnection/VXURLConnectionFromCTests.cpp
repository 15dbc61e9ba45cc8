#include <gtest/gtest.h>

#include "CorvixNativeUI/Networking/URLConnection/testdata/c_url_connection.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace {

TEST(VXURLConnectionFromCTests, ADownloadWithAForeignDelegateFromC) {
  ScopedEnvironmentVariable noProxy{"no_proxy", "*"};
  LoopbackHTTPServer server;
  server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("hello from the server", "text/plain");
  });
  server.start();
  char failure[256] = "";
  EXPECT_EQ(c_url_connection(server.url("/hello").c_str(), "hello from the server", failure, sizeof failure), 0) << failure;
}

}  // namespace
