/*
 * Exercises the update object through Objective-C messages, as a caller outside C++ would, with
 * one native construction for comparison. The helper made sends alloc and the full initializer;
 * the first test reads the fields back, and the second feeds it bad arguments and expects named
 * exceptions.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateInfo.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

// The two literals join into one selector with ten colons, matching the ten arguments that made
// passes in the same order.
constexpr const char* initializer =
    "initWithName:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableInstalledVersion:"
    "humanReadableUpdateVersion:isInstalledVersionIncompatible:releaseNotesURL:bundleURL:";

const auto fallback = ns::Image::make({32, 32});
const auto bundle = ns::URL::withString("https://repo.example/Terminal.pkz");

// Leaves open the four arguments whose absence or type the tests vary; both sized icons are nil
// here in every case.
objc::Value made(objc::Value name, objc::Value fallbackIcon, objc::Value notes, objc::Value bundleURL) {
  const objc::Value cls(&objc::requireClass("VXPluginUpdateInfo"));
  return objc::send(objc::send(cls, "alloc"), initializer, name, "Publisher", objc::Value(), objc::Value(), fallbackIcon,
                    "1.0", "2.0", true, notes, bundleURL);
}

TEST(VXPluginUpdateInfoTests, AbsentIconsAndNotesReadBackAsAbsentAndEqualFieldsAreNotEqual) {
  const objc::Value info = made("Terminal", objc::Value(fallback), objc::Value(), objc::Value(bundle));
  EXPECT_TRUE(objc::send(info, "smallIcon").isNil());
  EXPECT_TRUE(objc::send(info, "largeIcon").isNil());
  EXPECT_TRUE(objc::send(info, "releaseNotesURL").isNil());
  EXPECT_TRUE(objc::identical(objc::send(info, "fallbackIcon"), objc::Value(fallback)));
  EXPECT_TRUE(objc::send<bool>(info, "isInstalledVersionIncompatible"));
  EXPECT_EQ(objc::send<std::string>(info, "humanReadableUpdateVersion"), "2.0");
  EXPECT_EQ(objc::send<std::string>(objc::send(info, "bundleURL"), "absoluteString"), bundle->absoluteString());
  // Built from exactly the same arguments as info, so a field-by-field comparison would call them
  // equal; isEqual: must not.
  const objc::Value twin = made("Terminal", objc::Value(fallback), objc::Value(), objc::Value(bundle));
  EXPECT_FALSE(objc::send<bool>(info, "isEqual:", twin));
  EXPECT_TRUE(objc::send<bool>(info, "isEqual:", info));
  const auto native = VXPluginUpdateInfo::make("", "", nullptr, nullptr, fallback, "", "", false, nullptr, bundle);
  EXPECT_EQ(native->releaseNotesURL(), nullptr);
  EXPECT_EQ(native->name(), "");
}

TEST(VXPluginUpdateInfoTests, MissingRequiredArgumentsRaiseAndPlainInitStops) {
  // Each row spoils one argument. The first three pass nil for a required one; the last passes a
  // string where a URL object belongs, so nil notes are accepted but notes of the wrong type are
  // not.
  const struct {
    objc::Value name, fallbackIcon, notes, bundleURL;
    const char* named;
  } cases[] = {
      {objc::Value(), objc::Value(fallback), objc::Value(), objc::Value(bundle), "name"},
      {"T", objc::Value(), objc::Value(), objc::Value(bundle), "fallback icon"},
      {"T", objc::Value(fallback), objc::Value(), objc::Value(), "bundle address"},
      {"T", objc::Value(fallback), "https://notes", objc::Value(bundle), "release-notes address"},
  };
  for (const auto& c : cases) {
    try {
      made(c.name, c.fallbackIcon, c.notes, c.bundleURL);
      // Reached when nothing was thrown; without it such a case would pass unnoticed.
      ADD_FAILURE() << "made without its " << c.named;
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_NE(e.reason().find(c.named), std::string::npos) << e.reason();
    }
  }
  // Sending new runs alloc and then init, so this reaches the plain initializer. The pattern is a
  // regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXPluginUpdateInfo")), "new"),
               "VXPluginUpdateInfo: init\\(\\) has not been implemented");
}

}  // namespace
