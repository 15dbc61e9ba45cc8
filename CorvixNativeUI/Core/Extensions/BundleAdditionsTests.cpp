/*
 * Checks the framework bundle's identity, the readers' handling of present, missing and wrongly
 * typed entries, and localized values. The reader tests write their own information dictionary
 * into a temporary bundle, so they do not depend on the built framework's entries.
 */
#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(BundleAdditionsTests, TheFrameworkBundleIsTheBuiltFrameworkWithItsIdentifier) {
  const auto& bundle = vx_frameworkBundle();
  ASSERT_NE(bundle, nullptr);
  // A second call must give the very same bundle object, as the result is held in a static.
  EXPECT_EQ(bundle, vx_frameworkBundle());
  EXPECT_EQ(bundle->bundlePath().filename(), "CorvixNativeUI.framework");
  EXPECT_EQ(bundle->bundleIdentifier(), "com.hollowvine.CorvixNativeUI");
  // The error domain has to equal the bundle identifier, both when asked for directly and on a
  // newly made error.
  EXPECT_EQ(vx_frameworkErrorDomain(), "com.hollowvine.CorvixNativeUI");
  EXPECT_EQ(vx_errorWithDescription("x")->domain(), "com.hollowvine.CorvixNativeUI");
}

TEST(BundleAdditionsTests, KeyReadersGiveTextsOnly) {
  const TemporaryBundle app;
  // Three entries are texts; the other three are an integer, an array and a Boolean, which the
  // readers must treat like missing keys.
  app.writeInfo({{"CFBundleName", "<string>Name</string>"},
                 {"CFBundleDisplayName", "<string>Display</string>"},
                 {"CFBundleVersion", "<integer>12</integer>"},
                 {"CFBundleShortVersionString", "<string>1.2</string>"},
                 {"LSMinimumSystemVersion", "<array><string>10.15</string></array>"},
                 {"NSHumanReadableCopyright", "<true/>"}});
  const auto bundle = app.bundle();
  EXPECT_EQ(vx_bundleName(*bundle), "Name");
  EXPECT_EQ(vx_bundleDisplayName(*bundle), "Display");
  EXPECT_EQ(vx_bundleVersion(*bundle), std::nullopt);
  EXPECT_EQ(vx_bundleShortVersion(*bundle), "1.2");
  EXPECT_EQ(vx_minimumSystemVersion(*bundle), std::nullopt);
  EXPECT_EQ(vx_humanReadableCopyright(*bundle), std::nullopt);
  EXPECT_EQ(vx_stringForInfoDictionaryKey(*bundle, "Missing"), std::nullopt);

  const objc::Value value(bundle);
  EXPECT_EQ(objc::send<std::string>(value, "vx_bundleDisplayName"), "Display");
  // An empty optional crosses the runtime as nil.
  EXPECT_TRUE(objc::send(value, "vx_bundleVersion").isNil());
  EXPECT_EQ(objc::send<std::string>(value, "vx_stringForInfoDictionaryKey:", "CFBundleShortVersionString"), "1.2");
}

TEST(BundleAdditionsTests, KeyReadersGiveTheLocalizedValue) {
  // Both variables are set before the bundle is made, so that German is the preferred language
  // when the name is looked up.
  const ScopedEnvironmentVariable language("LANGUAGE", "de"), lang("LANG", "de_DE.UTF-8");
  const TemporaryBundle app;
  app.writeInfo({{"CFBundleName", "<string>Name</string>"}, {"CFBundleDevelopmentRegion", "<string>en</string>"}});
  app.writeResource("de.lproj/InfoPlist.strings", "\"CFBundleName\" = \"Der Name\";");
  EXPECT_EQ(vx_bundleName(*app.bundle()), "Der Name");
}

}  // namespace
