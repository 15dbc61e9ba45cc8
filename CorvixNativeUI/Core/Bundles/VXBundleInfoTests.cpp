/*
 * Checks the texts read from a temporary bundle's information, the empty text for unusable values,
 * and the shared object for the main bundle. Each test that needs values writes its own before
 * making the info object, and the runtime test repeats some reads by selector.
 */
#include "CorvixNativeUI/Core/Bundles/VXBundleInfo.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(VXBundleInfoTests, ReadsTheFiveTexts) {
  const TemporaryBundle app;
  // The build version and the short version differ, so a getter that read the wrong key would be
  // noticed.
  app.writeInfo({{"CFBundleName", "<string>Corvix</string>"},
                 {"CFBundleIdentifier", "<string>com.example.corvix</string>"},
                 {"CFBundleVersion", "<string>6.1.2.1000</string>"},
                 {"CFBundleShortVersionString", "<string>6.1</string>"},
                 {"NSHumanReadableCopyright", "<string>\u00a9 Someone</string>"}});
  const auto info = VXBundleInfo::make(app.bundle());
  EXPECT_EQ(info->bundle(), app.bundle());
  EXPECT_EQ(info->name(), "Corvix");
  EXPECT_EQ(info->identifier(), "com.example.corvix");
  EXPECT_EQ(info->versionString(), "6.1.2.1000");
  EXPECT_EQ(info->shortVersionString(), "6.1");
  EXPECT_EQ(info->copyright(), "\u00a9 Someone");
}

TEST(VXBundleInfoTests, MissingOrNonTextValuesGiveTheEmptyText) {
  const TemporaryBundle app;
  // One value is a real number and one an integer; neither is converted to text. The other keys
  // are missing altogether.
  app.writeInfo({{"CFBundleVersion", "<real>6.1</real>"}, {"CFBundleIdentifier", "<integer>3</integer>"}});
  const auto info = VXBundleInfo::make(app.bundle());
  for (const auto& text : {info->name(), info->identifier(), info->versionString(), info->shortVersionString(), info->copyright()})
    EXPECT_EQ(text, "");
}

TEST(VXBundleInfoTests, TheRuntimeMakesInfoOverABundleAndSharesTheMainOne) {
  const TemporaryBundle app;
  app.writeInfo({{"CFBundleName", "<string>Corvix</string>"}});
  const objc::Value cls(&objc::requireClass("VXBundleInfo"));
  // The initializer is sent to the class itself here, with no separate "alloc".
  const auto info = objc::send(cls, "initWithBundle:", app.bundle());
  EXPECT_EQ(objc::send<std::string>(info, "name"), "Corvix");
  EXPECT_EQ(objc::send<std::string>(info, "copyright"), "");
  EXPECT_TRUE(identical(objc::send(info, "bundle"), objc::Value(app.bundle())));
  EXPECT_TRUE(objc::conformsToProtocol(info, "VXBundleInfoProtocol"));

  // Both sends must answer the same object, not just equal ones.
  EXPECT_TRUE(identical(objc::send(cls, "main"), objc::send(cls, "main")));
  EXPECT_EQ(VXBundleInfo::main()->bundle(), ns::Bundle::main());
}

TEST(VXBundleInfoDeathTests, ThePlainInitializerIsNotAvailable) {
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXBundleInfo")), "init"),
               "VXBundleInfo: init\\(\\) has not been implemented");
}

}  // namespace
