/*
 * Checks that the functions and their selector forms reach the localizer they are given. Two small
 * localizers return recognizable texts, so the result shows which overload ran and with what.
 */
#include "CorvixNativeUI/Core/Localization/StringLocalizationAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

// Translates a single key and returns others unchanged. Its form with arguments adds "|" and the
// first argument, as a mark that this overload was used.
class TableLocalizer final : public VXLocalizer {
 public:
  using VXLocalizer::localize;
  std::string localize(const std::string& key) const override { return key == "Version {0}" ? "Fassung {0}" : key; }
  std::string localize(const std::string& key, const std::vector<std::string>& arguments) const override {
    return localize(key) + "|" + (arguments.empty() ? "" : arguments.front());
  }
};

TEST(StringLocalizationAdditionsTests, LocalizationGoesThroughTheLocalizer) {
  const TableLocalizer localizer;
  EXPECT_EQ(vx_localized("Version {0}", localizer), "Fassung {0}");
  EXPECT_EQ(vx_localized("Missing", localizer), "Missing");
  EXPECT_EQ(vx_localized("Missing", localizer, {"a", "b"}), "Missing|a");
  // This class does not override the .NET form, so the one inherited from VXLocalizer looks up the
  // text and fills "{0}".
  EXPECT_EQ(vx_localizedDotNETFormat("Version {0}", localizer, {"6.1"}), "Fassung 6.1");
  // With nothing to fill "{0}", the expected text is the key, not the translated "Fassung {0}".
  EXPECT_EQ(vx_localizedDotNETFormat("Version {0}", localizer, {}), "Version {0}");
}

// Derives from objc::Object as well, which lets the test pass it as a message argument.
class ShoutingLocalizer final : public objc::Object, public VXLocalizer {
 public:
  using VXLocalizer::localize;
  std::string localize(const std::string& key) const override { return key + "!"; }
  std::string localize(const std::string& key, const std::vector<std::string>& arguments) const override {
    std::string out = key;
    for (const auto& argument : arguments) out += "|" + argument;
    return out;
  }
};

TEST(StringLocalizationAdditionsTests, SelectorFormsAnswerAsTheNativeForms) {
  const auto localizer = std::make_shared<ShoutingLocalizer>();
  const std::vector<std::string> arguments{"a", "b"};
  EXPECT_EQ(objc::send<std::string>(objc::Value("Key"), "vx_localized:", localizer), vx_localized("Key", *localizer));
  EXPECT_EQ(objc::send<std::string>(objc::Value("Key"), "vx_localized:arguments:", localizer, arguments),
            vx_localized("Key", *localizer, arguments));
  // A nil localizer gives the key back without the "!".
  EXPECT_EQ(objc::send<std::string>(objc::Value("Key"), "vx_localized:", objc::Value()), "Key");
}

}  // namespace
