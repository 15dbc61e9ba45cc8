/*
 * Checks the pane URLs and their opening by sending selectors to the registered class, as the
 * managed program would. A recording program stands in for xdg-open, so the tests see exactly
 * which argument it receives.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemPreferences.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/TemporaryFolder.h"

namespace {

constexpr const char* security = "x-apple.systempreferences:com.apple.preference.security";

std::optional<std::string> urlOf(std::int32_t pane) {
  const objc::Value url = objc::send(objc::getClass("VXSystemPreferences"), "urlOfPreferencePane:", pane);
  // Nil becomes nullopt, so an unknown pane can be told from an empty URL.
  if (url.isNil()) return std::nullopt;
  return objc::send<std::string>(url, "absoluteString");
}

TEST(VXSystemPreferencesTests, EachPaneHasItsURL) {
  EXPECT_EQ(urlOf(0), security);
  EXPECT_EQ(urlOf(1), std::string(security) + "?Privacy_Accessibility");
  EXPECT_EQ(urlOf(2), std::nullopt);
  EXPECT_EQ(urlOf(-1), std::nullopt);
}

TEST(VXSystemPreferencesTests, OpeningHandsTheURLToTheOpenerAsItsOnlyArgument) {
  TemporaryFolder folder;
  RecordingPrograms programs(folder.path());
  ASSERT_TRUE(programs.ready());
  programs.add("xdg-open", "opener");
  const objc::Value cls = objc::getClass("VXSystemPreferences");

  objc::send(cls, "openPreferencePane:", 0);
  EXPECT_EQ(programs.nextCall(), "opener\n" + std::string(security) + "\n");
  // 9 names no pane, so the next recorded call must be the one for the odd URL.
  objc::send(cls, "openPreferencePane:", 9);
  // A shell would expand or split these characters; the opener must receive them untouched.
  const std::string odd = "x-apple.systempreferences:pane?a=$(touch%20x)&b=;c";
  objc::send(cls, "openPreferencePaneWithURL:", ns::URL::withString(odd));
  EXPECT_EQ(programs.nextCall(), "opener\n" + odd + "\n");
  objc::send(cls, "openPreferencePaneWithURL:", objc::Value());
  EXPECT_EQ(programs.nextCall(std::chrono::milliseconds(200)), std::nullopt);
}

}  // namespace
