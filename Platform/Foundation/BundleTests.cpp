/*
 * Builds temporary bundles on disk and checks how Bundle finds them, reads their information and
 * picks localized texts and resources. The base fixture fixes the four locale variables; the
 * localized one adds an application with English, German and Canadian French folders. Because a
 * bundle chooses its localizations in its constructor, the tests set the language variables before
 * they build the bundle. Many build a Bundle directly instead of through atPath, which could
 * return a living object with an earlier choice.
 */
#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"

namespace ns {
namespace {

// The user's languages are fixed per test, so the developer's own settings never matter.
class BundleTests : public ::testing::Test {
 protected:
  ScopedEnvironmentVariable language_{"LANGUAGE", nullptr};
  ScopedEnvironmentVariable all_{"LC_ALL", nullptr};
  ScopedEnvironmentVariable messages_{"LC_MESSAGES", nullptr};
  // "C.UTF-8" names no language, so a test that sets nothing more gets only the development
  // region.
  ScopedEnvironmentVariable lang_{"LANG", "C.UTF-8"};
};

TEST_F(BundleTests, ReadsTheIdentifierFromTopLevelOrContentsInfo) {
  const TemporaryBundle framework("Flat.framework"), app("App.app");
  framework.writeInfo({{"CFBundleIdentifier", "<string>com.example.flat</string>"}});
  app.writeInfo({{"CFBundleIdentifier", "<string>com.example.app</string>"}});
  EXPECT_EQ(framework.bundle()->bundleIdentifier(), "com.example.flat");
  EXPECT_EQ(app.bundle()->bundleIdentifier(), "com.example.app");
  // The expected folders are canonical because atPath resolves its folder before it builds the
  // bundle.
  EXPECT_EQ(app.bundle()->resourcePath(), std::filesystem::canonical(app.path()) / "Contents" / "Resources");
  EXPECT_EQ(framework.bundle()->resourcePath(), std::filesystem::canonical(framework.path()) / "Resources");
}

TEST_F(BundleTests, ReadsABinaryInfoPlist) {
  const TemporaryBundle app;
  plist_t dict = plist_new_dict();
  // The dictionary takes over the new string node, so plist_free(dict) releases both; the byte
  // buffer is released separately.
  plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("com.example.binary"));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the bundle reads it.
  std::ofstream(app.path() / "Contents" / "Info.plist", std::ios::binary).write(bytes, length);
  free(bytes);
  plist_free(dict);
  EXPECT_EQ(app.bundle()->bundleIdentifier(), "com.example.binary");
}

TEST_F(BundleTests, ABundleWithoutInformationHasNoIdentifierAndAMissingFolderNoBundle) {
  const TemporaryBundle app;
  EXPECT_EQ(app.bundle()->bundleIdentifier(), std::nullopt);
  EXPECT_TRUE(app.bundle()->objectForInfoDictionaryKey("CFBundleName").isNil());
  EXPECT_EQ(Bundle::atPath(app.path() / "missing"), nullptr);
}

TEST_F(BundleTests, OneFolderGivesOneObjectWhileItIsInUse) {
  const TemporaryBundle app;
  // This reference keeps the bundle in use; without it the weak map entry could expire and atPath
  // would build a new object.
  const auto bundle = app.bundle();
  EXPECT_EQ(Bundle::atPath(app.path() / "Contents" / ".."), bundle);
  EXPECT_EQ(Bundle::main(), Bundle::main());
  // The test program sits in neither a framework nor "Contents/MacOS", so its own folder is the
  // bundle.
  EXPECT_EQ(Bundle::main()->bundlePath(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST_F(BundleTests, TheBundleOfLoadedCodeIsFoundFromItsAddress) {
  const auto bundle = Bundle::containingAddress(reinterpret_cast<const void*>(&Bundle::containingAddress));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->bundlePath().filename(), "Frameworks");  // libCorvixPlatform.so sits in Contents/Frameworks
}

class LocalizedBundleTests : public BundleTests {
 protected:
  // Each entry serves one rule: "Only English" is missing in German to force a fallback, InfoPlist
  // and Other exist only in German, and the two text files lie one outside and one inside a
  // language folder.
  void SetUp() override {
    app_.writeInfo({{"CFBundleName", "<string>Plain</string>"},
                    {"CFBundleVersion", "<string>1.0</string>"},
                    {"CFBundleDevelopmentRegion", "<string>en</string>"}});
    app_.writeResource("en.lproj/Localizable.strings", "\"Open\" = \"Open\";\n\"Only English\" = \"English text\";");
    app_.writeResource("de.lproj/Localizable.strings", "\"Open\" = \"\u00d6ffnen\";");
    app_.writeResource("de.lproj/InfoPlist.strings", "CFBundleName = \"Schlicht\";");
    app_.writeResource("de.lproj/Other.strings", "\"Open\" = \"Aufmachen\";");
    app_.writeResource("fr_CA.lproj/Localizable.strings", "\"Open\" = \"Ouvrir\";");
    app_.writeResource("ReleaseNotes.txt", "notes");
    app_.writeResource("de.lproj/Hilfe.txt", "Hilfe");
  }
  TemporaryBundle app_;
};

TEST_F(LocalizedBundleTests, ThePreferredLanguageIsChosenWithTheDevelopmentRegionAsFallback) {
  struct Case {
    const char* language;
    const char* lang;
    std::vector<std::string> localizations;
  };
  // In the third case LANGUAGE gives "fr_CA" and "de", then LANG gives "en_US", which has no
  // folder and falls back to "en". In the last, "it" has no folder and POSIX names no language, so
  // only the development region is left.
  for (const auto& [language, lang, localizations] : {
           Case{nullptr, "C.UTF-8", {"en"}},
           Case{nullptr, "de_DE.UTF-8", {"de", "en"}},
           Case{"fr_CA:de", "en_US.UTF-8", {"fr_CA", "de", "en"}},
           Case{"it", "POSIX", {"en"}},
       }) {
    const ScopedEnvironmentVariable languageVariable("LANGUAGE", language), langVariable("LANG", lang);
    EXPECT_EQ(Bundle(app_.path()).preferredLocalizations(), localizations) << lang;
  }
  // The list of available folders does not depend on the user's languages.
  EXPECT_EQ(app_.bundle()->localizations(), (std::vector<std::string>{"de", "en", "fr_CA"}));
}

TEST_F(LocalizedBundleTests, StringsComeFromTheFirstLocalizationThatHasThem) {
  const ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
  const Bundle bundle(app_.path());
  EXPECT_EQ(bundle.localizedString("Open", ""), "\u00d6ffnen");
  EXPECT_EQ(bundle.localizedString("Only English", ""), "English text");
  EXPECT_EQ(bundle.localizedString("Missing", ""), "Missing");
  EXPECT_EQ(bundle.localizedString("Missing", "Fallback"), "Fallback");
  EXPECT_EQ(bundle.localizedString("Open", "", "Other"), "Aufmachen");
  // No folder has this table, so the key itself comes back.
  EXPECT_EQ(bundle.localizedString("Open", "", "NoSuchTable"), "Open");
  // The nil value and table reach the registered method as missing and become empty texts, which
  // select the key as fallback and the "Localizable" table.
  EXPECT_EQ(objc::send<std::string>(objc::Value(app_.bundle()), "localizedStringForKey:value:table:", "Open",
                                    objc::Value(), objc::Value()),
            "\u00d6ffnen");
}

TEST_F(LocalizedBundleTests, InformationTextsAreLocalized) {
  // No language is set yet and English has no InfoPlist table, so the value comes from Info.plist.
  EXPECT_EQ(*Bundle(app_.path()).objectForInfoDictionaryKey("CFBundleName").string(), "Plain");
  const ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
  const Bundle bundle(app_.path());
  EXPECT_EQ(*bundle.objectForInfoDictionaryKey("CFBundleName").string(), "Schlicht");
  EXPECT_EQ(*bundle.objectForInfoDictionaryKey("CFBundleVersion").string(), "1.0");
  // The dictionary itself stays unlocalized, even in a German bundle.
  EXPECT_EQ(*bundle.infoDictionary().at("CFBundleName").string(), "Plain");
}

TEST_F(LocalizedBundleTests, ResourcesAreFoundInTheResourceFolderAndTheChosenLocalizations) {
  const ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
  const Bundle bundle(app_.path());
  EXPECT_EQ(bundle.pathForResource("ReleaseNotes", "txt"), bundle.resourcePath() / "ReleaseNotes.txt");
  // The file is not in the resource folder, so the search goes on to the chosen German one.
  EXPECT_EQ(bundle.pathForResource("Hilfe", "txt"), bundle.resourcePath() / "de.lproj" / "Hilfe.txt");
  EXPECT_EQ(bundle.pathForResource("ReleaseNotes", "rtf"), std::nullopt);
  // Without the check for an empty name this would look for a file called ".txt".
  EXPECT_EQ(bundle.pathForResource("", "txt"), std::nullopt);
  EXPECT_EQ(bundle.urlForResource("ReleaseNotes", "txt")->path(), (bundle.resourcePath() / "ReleaseNotes.txt").string());
  EXPECT_EQ(bundle.urlForResource("Nothing", "txt"), nullptr);
}

TEST_F(LocalizedBundleTests, AMalformedTableReadsAsEmpty) {
  app_.writeResource("en.lproj/Broken.strings", "\"Open\" = ");
  // The parse fails, the table counts as empty, and the key is returned.
  EXPECT_EQ(Bundle(app_.path()).localizedString("Open", "", "Broken"), "Open");
}

TEST(PreferredLanguagesTests, ReadsTheLanguageListThenTheFirstLocaleVariableSet) {
  const ScopedEnvironmentVariable language("LANGUAGE", "pt_BR:pt::de"), all("LC_ALL", ""),
      messages("LC_MESSAGES", "sv_SE.UTF-8@euro"), lang("LANG", "fi_FI.UTF-8");
  // The empty entry between the two colons is dropped. The empty LC_ALL is passed over,
  // LC_MESSAGES gives "sv_SE" after the cut at ".", and LANG is not reached.
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"pt_BR", "pt", "de", "sv_SE"}));
}

}  // namespace
}  // namespace ns
