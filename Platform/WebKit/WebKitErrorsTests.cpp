/*
 * Checks how scriptError splits the engine's exception text, by passing a table of messages
 * through real GErrors and looking at the resulting userInfo.
 */
#include "Platform/WebKit/WebKitErrors.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace ns {
namespace {

// The script's own message is untrusted: whatever it holds, the engine's prefix is read once and
// nothing it says can make the reading fail.
TEST(WebKitErrorsTests, ScriptErrorsReadTheEnginesLocationAndKeepAnyMessage) {
  // A line of -1 means that no location should be found, and a null source means that the source
  // key should be absent. In the row that starts with f.js the line number does not fit in 64
  // bits, so the whole text must come back as the message.
  const struct {
    const char* engine;
    const char* message;
    std::int64_t line;
    std::int64_t column;
    const char* source;
  } cases[] = {
      {"http://host:8080/a.js:12:5: TypeError: x", "TypeError: x", 12, 5, "http://host:8080/a.js"},
      {":1:2: Error: a:3:4: b", "Error: a:3:4: b", 1, 2, nullptr},
      {"about:blank:1:1: Error: 99999999999999999999999:1: x", "Error: 99999999999999999999999:1: x", 1, 1,
       "about:blank"},
      {"f.js:99999999999999999999999:1: x", "f.js:99999999999999999999999:1: x", -1, -1, nullptr},
      {"no location at all", "no location at all", -1, -1, nullptr},
  };
  for (const auto& c : cases) {
    GError* error = g_error_new_literal(WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED, c.engine);
    const ErrorRef result = scriptError(error);
    // The result is inspected after the GError is freed, so it must hold its own copy of the text.
    g_error_free(error);
    const auto& info = result->userInfo();
    // A value that is not a string is read as empty text, so the comparison fails instead of
    // dereferencing nothing.
    EXPECT_EQ(info.at(WKJavaScriptExceptionMessageKey).string() ? *info.at(WKJavaScriptExceptionMessageKey).string() : "",
              c.message)
        << c.engine;
    if (c.line >= 0) {
      EXPECT_EQ(info.at(WKJavaScriptExceptionLineNumberKey).int64Value(), c.line) << c.engine;
      EXPECT_EQ(info.at(WKJavaScriptExceptionColumnNumberKey).int64Value(), c.column) << c.engine;
    } else {
      EXPECT_FALSE(info.contains(WKJavaScriptExceptionLineNumberKey)) << c.engine;
    }
    EXPECT_EQ(info.contains(WKJavaScriptExceptionSourceURLKey), c.source != nullptr) << c.engine;
    if (c.source) {
      EXPECT_EQ(*info.at(WKJavaScriptExceptionSourceURLKey).string(), c.source) << c.engine;
    }
  }
}

}  // namespace
}  // namespace ns
