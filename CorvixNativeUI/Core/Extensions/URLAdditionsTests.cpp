#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace {

TEST(URLMailToTests, AddressSubjectAndBodyAreBuiltExactly) {
  const struct {
    const char* address;
    const char* subject;
    const char* body;
    const char* expected;  // nullptr: no URL
  } cases[] = {
      {"me@example.com", "", "", "mailto:me@example.com"},
      {"me@example.com", "Hi there", "", "mailto:me@example.com?subject=Hi%20there"},
      {"me@example.com", "   ", "", "mailto:me@example.com"},
      {"me@example.com", "a&b=c", "x#y+z", "mailto:me@example.com?subject=a%26b%3Dc&body=x%23y%2Bz"},
      {"me@example.com", "", "\n", "mailto:me@example.com?body=%0A"},
      {"me@example.com", "caf\u00e9", "", "mailto:me@example.com?subject=caf%C3%A9"},
      {"   ", "s", "b", nullptr},
      {"", "s", "b", nullptr},
      {" me@example.com", "", "", nullptr},
  };
  for (const auto& c : cases) {
    const auto url = vx_mailToURL(c.address, c.subject, c.body);
    if (!c.expected) {
      EXPECT_EQ(url, nullptr) << c.address;
      continue;
    }
    ASSERT_NE(url, nullptr) << c.address;
    EXPECT_EQ(url->absoluteString(), c.expected);
  }
}

TEST(URLMailToTests, ShorterSelectorFormsPassEmptyTexts) {
  const objc::Value cls(objc::getClass("NSURL"));
  const auto one = objc::send(cls, "vx_mailToURLWithEmailAddress:", "me@example.com");
  const auto two = objc::send(cls, "vx_mailToURLWithEmailAddress:subject:", "me@example.com", "S");
  const auto three = objc::send(cls, "vx_mailToURLWithEmailAddress:subject:body:", "me@example.com", "S", "");
  EXPECT_EQ(objc::send<std::string>(one, "absoluteString"), vx_mailToURL("me@example.com")->absoluteString());
  EXPECT_EQ(objc::send<std::string>(two, "absoluteString"), objc::send<std::string>(three, "absoluteString"));
  EXPECT_TRUE(objc::send(cls, "vx_mailToURLWithEmailAddress:", " ").isNil());
}

// Fake desktop tools first on "PATH": the opener records its arguments, the MIME tool answers.
class URLDesktopTests : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("URLDesktopTests-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "data" / "applications");
    std::ofstream(root_ / "data" / "applications" / "browser.desktop") << "[Desktop Entry]\n";
    tool("xdg-open", "printf '%s\\n' \"$@\" > \"" + (root_ / "opened.tmp").string() + "\"; mv \"" +
                         (root_ / "opened.tmp").string() + "\" \"" + (root_ / "opened").string() + "\"");
    tool("xdg-mime",
         "case \"$2 $3\" in 'default x-scheme-handler/https') echo browser.desktop;; "
         "'filetype '*) echo text/plain;; *) exit 1;; esac");
    path_.emplace("PATH", ((root_ / "bin").string() + ":" + std::getenv("PATH")).c_str());
    dataHome_.emplace("XDG_DATA_HOME", (root_ / "home").c_str());
    data_.emplace("XDG_DATA_DIRS", (root_ / "data").c_str());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void tool(const std::string& name, const std::string& body) {
    const auto file = root_ / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    chmod(file.c_str(), 0755);
  }

  std::optional<std::string> opened(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::ifstream in(root_ / "opened"); in) return std::string(std::istreambuf_iterator<char>(in), {});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  std::filesystem::path root_;
  std::optional<ScopedEnvironmentVariable> path_, dataHome_, data_;
};

TEST_F(URLDesktopTests, OpeningHandsTheURLOverAsOneArgument) {
  const auto url = ns::URL::withString("https://example.com/a%20b?x=$(rm)&y='z'");
  ASSERT_NE(url, nullptr);
  vx_open(*url);
  EXPECT_EQ(opened(), "https://example.com/a%20b?x=$(rm)&y='z'\n");
}

TEST_F(URLDesktopTests, URLsWithoutSchemeOrWithControlCharactersAreNotOpened) {
  vx_open(ns::URL("-relative"));
  vx_open(ns::URL("https://example.com/\nsecond"));
  EXPECT_EQ(opened(std::chrono::milliseconds(300)), std::nullopt);
}

TEST_F(URLDesktopTests, TheDefaultApplicationIsTheDesktopEntryOfTheScheme) {
  const auto httpsURL = ns::URL::withString("https://example.com");
  const auto& https = *httpsURL;
  const auto application = vx_urlOfAppBundleThatCanOpenThisURL(https);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->path(), (root_ / "data" / "applications" / "browser.desktop").string());
  EXPECT_TRUE(vx_canOpen(https));
  EXPECT_EQ(vx_appBundleThatCanOpenThisURL(https), nullptr);  // a desktop entry is no bundle

  const auto unknownURL = ns::URL::withString("nosuchscheme://x");
  const auto& unknown = *unknownURL;
  EXPECT_FALSE(vx_canOpen(unknown));
  EXPECT_EQ(vx_appBundleThatCanOpenThisURL(unknown), nullptr);
  EXPECT_FALSE(objc::send<bool>(objc::Value(ns::URL::withString("nosuchscheme://x")), "vx_canOpen"));
  EXPECT_TRUE(objc::send<bool>(objc::Value(ns::URL::withString("https://example.com")), "vx_canOpen"));
}

}  // namespace
