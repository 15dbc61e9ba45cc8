/*
 * Checks the mail URLs as exact texts, and the desktop functions against fake command-line tools.
 * The mail tests compare the C++ function with the expected URL and the shorter selectors with the
 * longer forms. The desktop tests share a fixture that puts a desktop entry in a temporary data
 * folder and scripts the tools, so what they find does not depend on the applications of the
 * machine.
 */
#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/FakeTools.h"

namespace {

// A subject of three spaces counts as blank and is dropped, while a body of one line break is kept
// as "%0A". Rows with a blank address expect no URL even though subject and body are filled.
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
  // The selectors are sent to the class itself, since they are registered as class methods.
  const objc::Value cls(objc::getClass("NSURL"));
  const auto one = objc::send(cls, "vx_mailToURLWithEmailAddress:", "me@example.com");
  const auto two = objc::send(cls, "vx_mailToURLWithEmailAddress:subject:", "me@example.com", "S");
  const auto three = objc::send(cls, "vx_mailToURLWithEmailAddress:subject:body:", "me@example.com", "S", "");
  EXPECT_EQ(objc::send<std::string>(one, "absoluteString"), vx_mailToURL("me@example.com")->absoluteString());
  EXPECT_EQ(objc::send<std::string>(two, "absoluteString"), objc::send<std::string>(three, "absoluteString"));
  // A null URL from the function must reach the sender as nil.
  EXPECT_TRUE(objc::send(cls, "vx_mailToURLWithEmailAddress:", " ").isNil());
}

// Fake desktop tools first on "PATH": the opener records its arguments, the MIME tool answers.
class URLDesktopTests : public ::testing::Test {
 protected:
  // The entry file has to exist under "applications", because the MIME tool answers with the bare
  // name "browser.desktop" and the lookup turns it into a full path.
  void SetUp() override {
    const auto& root = tools_.folder();
    std::filesystem::create_directories(root / "data" / "applications");
    std::ofstream(root / "data" / "applications" / "browser.desktop") << "[Desktop Entry]\n";
    tools_.add("xdg-open");
    // The case looks at the second and third argument, so "query default x-scheme-handler/https"
    // gets the browser entry. A default asked for any other scheme ends with exit code 1.
    tools_.script("xdg-mime",
                  "case \"$2 $3\" in 'default x-scheme-handler/https') echo browser.desktop;; "
                  "'filetype '*) echo text/plain;; *) exit 1;; esac");
    // Both variables are replaced to keep the machine's own desktop entries out of the search; the
    // "home" folder named here is not created.
    dataHome_.emplace("XDG_DATA_HOME", (root / "home").c_str());
    data_.emplace("XDG_DATA_DIRS", (root / "data").c_str());
  }

  // The arguments of the opener's first call, once it has been made.
  std::optional<std::vector<std::string>> opened(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    const auto calls = tools_.waitForCalls("xdg-open", 1, timeout);
    if (!calls) return std::nullopt;
    return calls->front().arguments;
  }

  // Declared before the variables, so it is destroyed after them: the folder object outlives the
  // settings that point into it.
  FakeTools tools_;
  std::optional<ScopedEnvironmentVariable> dataHome_, data_;
};

TEST_F(URLDesktopTests, OpeningHandsTheURLOverAsOneArgument) {
  const auto url = ns::URL::withString("https://example.com/a%20b?x=$(rm)&y='z'");
  ASSERT_NE(url, nullptr);
  vx_open(*url);
  // The shell characters must arrive unexpanded and in one piece, which shows that the URL is not
  // put through a shell.
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/a%20b?x=$(rm)&y='z'"});
}

TEST_F(URLDesktopTests, URLsWithoutSchemeOrWithControlCharactersAreNotOpened) {
  // These are constructed directly instead of through withString, so the texts reach vx_open as
  // they stand.
  vx_open(ns::URL("-relative"));
  vx_open(ns::URL("https://example.com/\nsecond"));
  // Opening does not wait for the tool, so a missing call can only be seen by giving it some time.
  // The wait is spent in full when the test passes, hence the short timeout.
  EXPECT_EQ(opened(std::chrono::milliseconds(300)), std::nullopt);
}

TEST_F(URLDesktopTests, TheDefaultApplicationIsTheDesktopEntryOfTheScheme) {
  // The reference is a URL owned by this pointer; dereferencing the temporary result directly
  // would leave it dangling.
  const auto httpsURL = ns::URL::withString("https://example.com");
  const auto& https = *httpsURL;
  const auto application = vx_urlOfAppBundleThatCanOpenThisURL(https);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->path(), (tools_.folder() / "data" / "applications" / "browser.desktop").string());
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
