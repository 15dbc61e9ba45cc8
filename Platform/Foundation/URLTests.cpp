/*
 * Checks how URLs are accepted, taken apart, made from file paths and compared. Most tests call
 * the C++ methods directly; some also send selectors, to check that missing parts and refused
 * texts arrive as nil. Tables of texts cover the edge cases, and each failure message names its
 * text.
 */
#include "Platform/Foundation/URL.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(URLTests, TextsThatAreURIReferencesAreKeptAsTheyAre) {
  for (const char* text : {"https://example.com/a?b=c#d", "word", "relative/path", "mailto:a@b.c", "a%20b", "/absolute", "#only"}) {
    const auto url = URL::withString(text);
    // Stops the test on a null URL, which the next line would dereference.
    ASSERT_NE(url, nullptr) << text;
    EXPECT_EQ(url->absoluteString(), text);
  }
}

TEST(URLTests, TextsOutsideTheURICharactersOrMalformedAreRefused) {
  for (const char* text : {"", "with space", "a\"b", "<a>", "a%2", "a%zz", "a#b#c", "1http://x", "bad^scheme:x", "caf\u00e9",
                           "line\nbreak"})
    EXPECT_EQ(URL::withString(text), nullptr) << text;
}

TEST(URLTests, SchemePathAndFileURLs) {
  // The scheme keeps its capitals. The path loses its trailing slash and has its escape decoded,
  // so "/some%20where/" reads as "/some where".
  const auto web = URL::withString("HTTPS://host:8080/some%20where/?q#f");
  EXPECT_EQ(web->scheme(), "HTTPS");
  EXPECT_EQ(web->path(), "/some where");
  EXPECT_FALSE(web->isFileURL());
  EXPECT_EQ(URL::withString("word")->scheme(), std::nullopt);

  const auto file = URL::fileURLWithPath("/no such/dir?#%");
  // "?", "#" and "%" must be escaped or they would start a query, a fragment or an escape. The
  // folder does not exist, so no slash is added at the end.
  EXPECT_EQ(file->absoluteString(), "file:///no%20such/dir%3F%23%25");
  EXPECT_TRUE(file->isFileURL());
  EXPECT_EQ(file->path(), "/no such/dir?#%");
  const auto folder = URL::fileURLWithPath(std::filesystem::temp_directory_path());
  EXPECT_TRUE(folder->absoluteString().ends_with("/"));
  // The URL of an existing folder ends in "/", but its path does not. The expected path is the
  // canonical one, with symbolic links resolved.
  EXPECT_EQ(folder->path(), std::filesystem::canonical(std::filesystem::temp_directory_path()).string());
}

TEST(URLTests, TheAuthoritySplitsIntoUserPasswordHostAndPort) {
  const struct {
    const char* text;
    std::optional<std::string> user, password, host;
    std::optional<std::int64_t> port;
  } cases[] = {
      {"https://repo.example/x", std::nullopt, std::nullopt, "repo.example", std::nullopt},
      {"https://repo.example@evil.test/x.pkz", "repo.example", std::nullopt, "evil.test", std::nullopt},
      {"https://a:b%40c@h:8443?q", "a", "b@c", "h", 8443},
      {"http://a@b@h.test:80#f", "a@b", std::nullopt, "h.test", 80},
      {"http://[::1]:8080/", std::nullopt, std::nullopt, "::1", 8080},
      {"http://[::1]/", std::nullopt, std::nullopt, "::1", std::nullopt},
      {"http://h:99999/", std::nullopt, std::nullopt, "h", std::nullopt},
      {"http://h:8x/", std::nullopt, std::nullopt, "h", std::nullopt},
      {"http://h:/", std::nullopt, std::nullopt, "h", std::nullopt},
      {"file:///tmp/x", std::nullopt, std::nullopt, "", std::nullopt},
      {"//h.test/x", std::nullopt, std::nullopt, "h.test", std::nullopt},
      {"mailto:a@b.c", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"relative/path@x:1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto url = URL::withString(c.text);
    ASSERT_NE(url, nullptr) << c.text;
    EXPECT_EQ(url->user(), c.user) << c.text;
    EXPECT_EQ(url->password(), c.password) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->port(), c.port) << c.text;
  }
  const objc::Value url(URL::withString("https://u@h.test:8443/"));
  EXPECT_EQ(objc::send<std::string>(url, "host"), "h.test");
  EXPECT_EQ(objc::send<std::int64_t>(url, "port"), 8443);
  EXPECT_EQ(objc::send<std::string>(url, "user"), "u");
  // An absent part is an empty optional in C++ and nil through the runtime.
  EXPECT_TRUE(objc::send(url, "password").isNil());
}

TEST(URLTests, URLsWithTheSameTextAreEqualAndReachableBySelector) {
  const auto a = URL::withString("https://example.com");
  EXPECT_TRUE(a->isEqual(objc::Value(URL::withString("https://example.com"))));
  EXPECT_FALSE(a->isEqual(objc::Value(URL::withString("https://example.org"))));
  // Equal URLs must hash alike, or hashed collections could not find them.
  EXPECT_EQ(a->hash(), URL::withString("https://example.com")->hash());
  const auto cls = &objc::requireClass("NSURL");
  // The space makes the text malformed, so the class method answers nil.
  EXPECT_TRUE(objc::send(cls, "URLWithString:", "a b").isNil());
  EXPECT_EQ(objc::send<std::string>(objc::send(cls, "URLWithString:", "x:y"), "absoluteString"), "x:y");
}

}  // namespace
}  // namespace ns
