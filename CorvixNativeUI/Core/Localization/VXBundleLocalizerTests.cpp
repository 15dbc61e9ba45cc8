/*
 * Checks look-up, placeholder filling and the runtime's message path of the bundle localizer
 * against a temporary German bundle. The fixture sets the language through environment variables
 * and writes a strings table whose wordings differ from their keys, so a result tells whether the
 * table or the key was used. Tests outside the fixture read the framework's own English table, put
 * a foreign object behind the localizer interface, and expect the process to end when the plain
 * initializer is sent.
 */
#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"

namespace {

class VXBundleLocalizerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.writeInfo({{"CFBundleDevelopmentRegion", "<string>en</string>"}});
    // Some entries exist for one edge case: "%2$@ von %1$@" swaps its two arguments, "Leak" mixes
    // "%@" with C-style specifiers, and "Broken {0" lacks its closing brace in both key and
    // translation.
    app_.writeResource("de.lproj/Localizable.strings",
                       "\"Open\" = \"\u00d6ffnen\";\n\"Version {0}\" = \"Fassung {0}\";\n"
                       "\"\\\"%@\\\" must not be empty.\" = \"\u201e%@\u201c darf nicht leer sein.\";\n"
                       "\"%@ of %@\" = \"%2$@ von %1$@\";\n\"Leak\" = \"%@ %s %p %n\";\n\"Broken {0\" = \"Kaputt {0\";");
  }
  // Members are built in the order of declaration, so both language variables are in force before
  // the bundle is created.
  ScopedEnvironmentVariable language_{"LANGUAGE", "de"};
  ScopedEnvironmentVariable lang_{"LANG", "de_DE.UTF-8"};
  TemporaryBundle app_;
};

TEST_F(VXBundleLocalizerTests, LooksKeysUpAndFallsBackToTheKey) {
  const auto localizer = VXBundleLocalizer::make(app_.bundle());
  EXPECT_EQ(localizer->bundle(), app_.bundle());
  EXPECT_EQ(localizer->localize("Open"), "\u00d6ffnen");
  EXPECT_EQ(localizer->localize("Not translated"), "Not translated");
  EXPECT_EQ(localizer->localize(""), "");
}

TEST_F(VXBundleLocalizerTests, FillsObjectPlaceholdersAfterLocalizing) {
  const auto localizer = VXBundleLocalizer::make(app_.bundle());
  EXPECT_EQ(localizer->localize("\"%@\" must not be empty.", "Name"), "\u201eName\u201c darf nicht leer sein.");
  // The key names the arguments as 3, then 7; the German text asks for the second one first, so "7
  // von 3" proves that filling works on the translation, not on the key.
  EXPECT_EQ(localizer->localize("%@ of %@", std::vector<std::string>{"3", "7"}), "7 von 3");
  // With no argument left, "%@" turns into empty text. The other specifiers must come through as
  // plain characters, since nothing was passed that they could read.
  EXPECT_EQ(localizer->localize("Leak", std::vector<std::string>{}), " %s %p %n");
  EXPECT_EQ(localizer->localize("Untranslated %@", "x"), "Untranslated x");
}

TEST_F(VXBundleLocalizerTests, NumberedPlaceholdersFallBackToTheKeyWhenFillingFails) {
  const auto localizer = VXBundleLocalizer::make(app_.bundle());
  EXPECT_EQ(localizer->localizeDotNETFormatString("Version {0}", "6.1"), "Fassung 6.1");
  EXPECT_EQ(localizer->localizeDotNETFormatString("Version {0}", std::vector<std::string>{"6.1"}), "Fassung 6.1");
  // There is no value for {0}, so the filling fails and the English key comes back instead of
  // "Fassung {0}".
  EXPECT_EQ(localizer->localizeDotNETFormatString("Version {0}"), "Version {0}");
  // An argument is given, but the translation "Kaputt {0" is malformed. The answer is the key's
  // own wording, which shows that a failed fill drops the translation too.
  EXPECT_EQ(localizer->localizeDotNETFormatString("Broken {0", "x"), "Broken {0");
}

// A subclass's look-up is the one that localize:arguments: fills.
class ShoutingLocalizer final : public VXBundleLocalizer {
 public:
  using VXBundleLocalizer::VXBundleLocalizer;
  using VXBundleLocalizer::localize;
  // The added "%@" gives the filling overload something to fill, so its result reveals which
  // look-up it called.
  std::string localize(const std::string& key) const override { return "!" + key + " %@"; }
};

TEST_F(VXBundleLocalizerTests, FillingUsesTheReceiversOwnLookUp) {
  const ShoutingLocalizer localizer(app_.bundle());
  // The bundle does translate "Open", so a fill that bypassed the override would give the German
  // word and lose "now".
  EXPECT_EQ(localizer.localize("Open", "now"), "!Open now");
}

TEST_F(VXBundleLocalizerTests, TheRuntimeReachesTheLocalizer) {
  const objc::Value cls(&objc::requireClass("VXBundleLocalizer"));
  const auto localizer = objc::send(cls, "initWithBundle:", app_.bundle());
  EXPECT_TRUE(objc::conformsToProtocol(localizer, "VXLocalizer"));
  EXPECT_EQ(objc::send<std::string>(localizer, "localize:", "Open"), "\u00d6ffnen");
  EXPECT_EQ(objc::send<std::string>(localizer, "localize:arguments:", "%@ of %@", std::vector<std::string>{"1", "2"}),
            "2 von 1");
  EXPECT_TRUE(identical(objc::send(localizer, "bundle"), objc::Value(app_.bundle())));
  EXPECT_TRUE(identical(objc::send(cls, "main"), objc::send(cls, "main")));
  EXPECT_EQ(VXBundleLocalizer::main()->bundle(), ns::Bundle::main());
}

TEST_F(VXBundleLocalizerTests, AnAllocatedLocalizerAnswersOnlyOnceInitialised) {
  // alloc alone leaves the instance without a bundle, and a message sent before initWithBundle:
  // must raise.
  const objc::Value allocated = objc::send(&objc::requireClass("VXBundleLocalizer"), "alloc");
  try {
    objc::send(allocated, "localize:", "Open");
    // Without this line a call that returned normally would let the test pass.
    ADD_FAILURE() << "an uninitialised localizer answered";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  }
}

TEST(VXFrameworkLocalizerTests, TheFrameworkCarriesItsEnglishTable) {
  // Neither variable names a language here, so the "en" expected below has to come from the bundle
  // itself.
  const ScopedEnvironmentVariable language("LANGUAGE", nullptr), lang("LANG", "C.UTF-8");
  const auto& framework = vx_frameworkBundle();
  ASSERT_NE(framework, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(framework->resourcePath() / "en.lproj" / "Localizable.strings"));
  const ns::Bundle fresh(framework->bundlePath());
  EXPECT_EQ(fresh.preferredLocalizations(), (std::vector<std::string>{"en"}));
  EXPECT_EQ(VXBundleLocalizer::make(framework)->localizeDotNETFormatString("Version {0}", "2"), "Version 2");
}

// A localizer of the managed program, reached through the interface.
TEST(VXLocalizerForeignTests, ForeignLocalizersAnswerThroughTheInterface) {
  // Stands in for a managed localizer: "localize:" wraps the key in angle brackets or answers nil
  // for the key "nil", and the other selector reports how many arguments arrived in its array.
  const auto foreign = objc::ForeignObject::make({"VXLocalizer"}, [](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "localize:") return *args[0].string() == "nil" ? objc::Value() : objc::Value("<" + *args[0].string() + ">");
    return objc::Value("<" + *args[0].string() + "|" + std::to_string(args[1].array()->size()) + ">");
  });
  const auto localizer = objc::from<objc::Ref<VXLocalizer>>(objc::Value(foreign));
  ASSERT_NE(localizer, nullptr);
  EXPECT_EQ(localizer->localize("a"), "<a>");
  // The nil reply is turned into the key by VXLocalizerForeignAnswers.
  EXPECT_EQ(localizer->localize("nil"), "nil");
  // The two listed texts are gathered into one vector first, so they cross as a single array of
  // size 2.
  EXPECT_EQ(localizer->localize("b", "x", "y"), "<b|2>");
  // Numbered filling is not a protocol message: the foreign object only turns "{0}" into "<{0}>",
  // and the native code then fills in "z".
  EXPECT_EQ(localizer->localizeDotNETFormatString("{0}", "z"), "<z>");
}

TEST(VXBundleLocalizerDeathTests, ThePlainInitializerIsNotAvailable) {
  // The expected message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXBundleLocalizer")), "init"),
               "VXBundleLocalizer: init\\(\\) has not been implemented");
}

}  // namespace
