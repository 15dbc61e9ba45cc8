/*
 * Checks the application's bundle information against temporary bundles whose property list the
 * tests write themselves. A test writes plist fragments first, then builds the info over that
 * bundle, either natively with make() or by sending initWithBundle: to the class, and compares the
 * answers with the written values or with the fallbacks. The support folder test also sets the
 * environment, because those paths are computed from it at the call. The closing tests cover the
 * shared object over the main bundle and the plain init, which ends the process.
 */
#include "CorvixNativeUI/Core/Bundles/VXCorvixAppBundleInfo.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Bundles/FileManagerSystemDirectoriesAdditions.h"
#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"

namespace {

// Expected wherever an address is missing, empty, not a text or not parsable, so it has to equal
// the address the class itself falls back to.
constexpr const char* fallback = "https://www.hollowvine.com/corvix/";

TEST(VXCorvixAppBundleInfoTests, VersionsAndTheBetaFlagComeFromTheBundleVersion) {
  struct Case {
    std::optional<std::string> value;  // CFBundleVersion as a plist fragment
    const char* version;
    bool beta;
  };
  for (const auto& [value, version, beta] : {
           Case{std::nullopt, "0", true},
           Case{"<string>6.1.2.1000</string>", "6.1.2.1000", false},
           Case{"<string>6.1.2.0</string>", "6.1.2.0", false},
           Case{"<string>6.1.2.3</string>", "6.1.2.3", true},
           Case{"<string>6.1.2</string>", "6.1.2", true},
           Case{"<string>6.1-beta</string>", "0", true},
           Case{"<integer>6</integer>", "0", true},
       }) {
    const TemporaryBundle app;
    // The short version is written only together with the bundle version, so the nullopt case
    // covers both keys being absent; that is why the short version is expected to be "0" there.
    if (value)
      app.writeInfo({{"CFBundleVersion", *value}, {"CFBundleShortVersionString", "<string>6.1</string>"}});
    else
      app.writeInfo({});
    const auto info = VXCorvixAppBundleInfo::make(app.bundle());
    EXPECT_EQ(info->version()->string(), version) << value.value_or("missing");
    EXPECT_EQ(info->isBetaVersion(), beta) << value.value_or("missing");
    EXPECT_EQ(info->shortVersion()->string(), value ? "6.1" : "0");
    // Compares the references, not the versions: two reads give two objects, so callers must
    // compare versions by content.
    EXPECT_NE(info->version(), info->version());
  }
}

TEST(VXCorvixAppBundleInfoTests, AddressesFallBackToTheHomePage) {
  const TemporaryBundle app;
  // SupportURL is empty, CustomerPortalURL is a number and StartPageURL has spaces, so these three
  // are unusable, while CrashReportURL and the release notes file are simply absent. All five must
  // end at the home page.
  app.writeInfo({{"AppURL", "<string>https://corvix.example/</string>"},
                 {"SupportURL", "<string></string>"},
                 {"CustomerPortalURL", "<integer>5</integer>"},
                 {"StartPageURL", "<string>not a url</string>"},
                 {"PrivacyPolicyURL", "<string>privacy</string>"},
                 {"SupportEmail", "<string>help@corvix.example</string>"}});
  const auto info = VXCorvixAppBundleInfo::make(app.bundle());
  EXPECT_EQ(info->appWebsiteURL()->absoluteString(), "https://corvix.example/");
  // A relative address is accepted as it stands and is not replaced by the fallback.
  EXPECT_EQ(info->privacyPolicyURL()->absoluteString(), "privacy");
  EXPECT_EQ(info->supportEmailAddress(), "help@corvix.example");
  for (const auto& url : {info->supportWebsiteURL(), info->customerPortalURL(), info->startPageURL(), info->crashReportURL(),
                          info->releaseNotesFileURL()})
    EXPECT_EQ(url->absoluteString(), fallback);
  // The temporary bundle lives until the end of the full expression, so making the info and
  // reading it have to stay in one statement.
  EXPECT_EQ(VXCorvixAppBundleInfo::make(TemporaryBundle().bundle())->supportEmailAddress(), "");
}

TEST(VXCorvixAppBundleInfoTests, EveryAddressGetterReadsItsOwnKey) {
  const std::vector<std::pair<const char*, const char*>> getters{
      {"appWebsiteURL", "AppURL"},
      {"customerPortalURL", "CustomerPortalURL"},
      {"featuresAllPluginsWebsiteURL", "FeaturesAllPluginsWebsiteURL"},
      {"supportWebsiteURL", "SupportURL"},
      {"corvanePasswordsWebsiteURL", "CorvanePasswordsURL"},
      {"corvaneServerWebsiteURL", "CorvaneServerURL"},
      {"startPageUpdateURL", "StartPageUpdateURL"},
      {"startPageURL", "StartPageURL"},
      {"privacyPolicyURL", "PrivacyPolicyURL"},
      {"touchIDKBURL", "TouchIDKBURL"},
      {"teamSharingKBURL", "TeamSharingKBURL"},
      {"corvaneJSONKBURL", "CorvaneJSONKBURL"},
      {"xQuartzURL", "XQuartzURL"},
      {"stableUpdatesURL", "UpdateURLStable"},
      {"betaUpdatesURL", "UpdateURLBeta"},
      {"stablePluginUpdatesURL", "PluginsRootURLStable"},
      {"betaPluginUpdatesURL", "PluginsRootURLBeta"},
      {"crashReportURL", "CrashReportURL"},
  };
  std::vector<std::pair<std::string, std::string>> entries;
  // The key is repeated as the last part of its address, so a getter that reads another getter's
  // key returns a visibly different address.
  for (const auto& [getter, key] : getters) entries.emplace_back(key, std::string("<string>https://x.example/") + key + "</string>");
  const TemporaryBundle app;
  app.writeInfo(entries);
  const auto info = objc::send(objc::Value(&objc::requireClass("VXCorvixAppBundleInfo")), "initWithBundle:", app.bundle());
  // Nothing is written into this bundle, so the same getters must all give the fallback here.
  const TemporaryBundle empty;
  const auto fallbackInfo = objc::send(objc::Value(&objc::requireClass("VXCorvixAppBundleInfo")), "initWithBundle:", empty.bundle());
  for (const auto& [getter, key] : getters) {
    // The getter's name is sent as a selector, which also proves that it is registered with the
    // runtime under that name.
    EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(info, getter)->absoluteString(), std::string("https://x.example/") + key) << getter;
    EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(fallbackInfo, getter)->absoluteString(), fallback) << getter;
  }
}

TEST(VXCorvixAppBundleInfoTests, TheReleaseNotesAreABundleResource) {
  const TemporaryBundle app;
  app.writeResource("ReleaseNotes.txt", "notes");
  const auto url = VXCorvixAppBundleInfo::make(app.bundle())->releaseNotesFileURL();
  EXPECT_TRUE(url->isFileURL());
  // The expected path is built from the bundle's resource folder, so the test does not depend on
  // the layout of the temporary bundle.
  EXPECT_EQ(url->path(), (app.bundle()->resourcePath() / "ReleaseNotes.txt").string());
}

TEST(VXCorvixAppBundleInfoTests, SupportFoldersAreNamedAfterTheBundleOrTheProduct) {
  // These must stay in scope for the whole test, since the folders are looked up at the call. With
  // no XDG_DATA_HOME, the user's data folder is .local/share under HOME.
  const ScopedEnvironmentVariable home("HOME", "/home/tester"), data("XDG_DATA_HOME", nullptr);
  const TemporaryBundle named, unnamed;
  named.writeInfo({{"CFBundleName", "<string>Corvix Beta</string>"}});
  const auto info = VXCorvixAppBundleInfo::make(named.bundle());
  EXPECT_EQ(info->userApplicationSupportDirectoryPath(), "/home/tester/.local/share/Corvix Beta");
  EXPECT_EQ(info->systemApplicationSupportDirectoryPath(), "/usr/local/share/Corvix Beta");
  // Without a bundle name nothing is appended, and the answer is the base folder itself.
  EXPECT_EQ(VXCorvixAppBundleInfo::make(unnamed.bundle())->userApplicationSupportDirectoryPath(), "/home/tester/.local/share");

  // The directory additions take no bundle: they append the fixed product name, so a bundle named
  // "Corvix Beta" has no influence on them.
  const auto& directories = *VXFileManagerSystemDirectories::shared();
  EXPECT_EQ(vx_corvixUserApplicationSupportPath(directories), "/home/tester/.local/share/Corvix");
  EXPECT_EQ(vx_corvixSystemApplicationSupportPath(directories), "/usr/local/share/Corvix");
  EXPECT_EQ(objc::send<std::string>(objc::Value(VXFileManagerSystemDirectories::shared()),
                                    "vx_corvixUserApplicationSupportPath"),
            "/home/tester/.local/share/Corvix");
}

TEST(VXCorvixAppBundleInfoTests, TheSharedInfoIsOneObjectOverTheMainBundleAndInheritsTheTexts) {
  const objc::Value cls(&objc::requireClass("VXCorvixAppBundleInfo"));
  const auto shared = objc::send(cls, "shared");
  EXPECT_TRUE(identical(shared, objc::send(cls, "shared")));
  EXPECT_EQ(VXCorvixAppBundleInfo::shared()->bundle(), ns::Bundle::main());
  EXPECT_TRUE(objc::conformsToProtocol(shared, "VXBundleInfoProtocol"));

  const TemporaryBundle app;
  app.writeInfo({{"CFBundleName", "<string>Corvix</string>"}, {"CFBundleVersion", "<string>1.2</string>"}});
  const auto info = objc::send(cls, "initWithBundle:", app.bundle());
  EXPECT_EQ(objc::send<std::string>(info, "name"), "Corvix");
  EXPECT_EQ(objc::send<std::string>(objc::send(info, "version"), "string"), "1.2");
  // Version 1.2 has no revision, so it counts as a beta.
  EXPECT_TRUE(objc::send<bool>(info, "isBetaVersion"));
  EXPECT_EQ(objc::send<std::string>(objc::send(info, "releaseNotesFileURL"), "absoluteString"), fallback);
}

TEST(VXCorvixAppBundleInfoDeathTests, ThePlainInitializerIsNotAvailable) {
  // The statement runs in a child process that must die, and the second argument is a regular
  // expression matched against its error output, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXCorvixAppBundleInfo")), "init"),
               "VXCorvixAppBundleInfo: init\\(\\) has not been implemented");
}

}  // namespace
