#include "Platform/Foundation/URL.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(URLTests, TextsThatAreURIReferencesAreKeptAsTheyAre) {
  for (const char* text : {"https://example.com/a?b=c#d", "word", "relative/path", "mailto:a@b.c", "a%20b", "/absolute", "#only"}) {
    const auto url = URL::withString(text);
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
  const auto web = URL::withString("HTTPS://host:8080/some%20where/?q#f");
  EXPECT_EQ(web->scheme(), "HTTPS");
  EXPECT_EQ(web->path(), "/some where");
  EXPECT_FALSE(web->isFileURL());
  EXPECT_EQ(URL::withString("word")->scheme(), std::nullopt);

  const auto file = URL::fileURLWithPath("/no such/dir?#%");
  EXPECT_EQ(file->absoluteString(), "file:///no%20such/dir%3F%23%25");
  EXPECT_TRUE(file->isFileURL());
  EXPECT_EQ(file->path(), "/no such/dir?#%");
  const auto folder = URL::fileURLWithPath(std::filesystem::temp_directory_path());
  EXPECT_TRUE(folder->absoluteString().ends_with("/"));
  EXPECT_EQ(folder->path(), std::filesystem::canonical(std::filesystem::temp_directory_path()).string());
}

TEST(URLTests, URLsWithTheSameTextAreEqualAndReachableBySelector) {
  const auto a = URL::withString("https://example.com");
  EXPECT_TRUE(a->isEqual(objc::Value(URL::withString("https://example.com"))));
  EXPECT_FALSE(a->isEqual(objc::Value(URL::withString("https://example.org"))));
  EXPECT_EQ(a->hash(), URL::withString("https://example.com")->hash());
  const auto cls = &objc::requireClass("NSURL");
  EXPECT_TRUE(objc::send(cls, "URLWithString:", "a b").isNil());
  EXPECT_EQ(objc::send<std::string>(objc::send(cls, "URLWithString:", "x:y"), "absoluteString"), "x:y");
}

}  // namespace
}  // namespace ns
