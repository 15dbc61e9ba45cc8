/*
 * Checks the three query arguments and the finished page address against literal texts, including
 * the fallbacks for absent or unusable input.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginGalleryPage.h"

#include <gtest/gtest.h>

namespace plugingallery {
namespace {

TEST(PluginGalleryPageTests, TheLanguageIsItsFirstPiece) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"zh-Hans-CN", "zh"}, {"pt-BR", "pt"}, {"de-DE", "de"}, {"en", "en"},
      {std::nullopt, ""},   {"", ""},        {"-fr", "fr"},   {"--", "--"},
  };
  for (const auto& [language, argument] : cases) EXPECT_EQ(languageArgument(language), argument) << language.value_or("none");
}

TEST(PluginGalleryPageTests, TheAccentIsSixDigitsOrTheFallback) {
  // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
  EXPECT_EQ(accentColorArgument(*ns::Color::makeSRGB(1, 0.5, 0, 1)), "FF8000");
  // A red of 1.2 lies outside the range 0 to 1, and a pattern has no components, so both give the
  // fallback.
  EXPECT_EQ(accentColorArgument(*ns::Color::make(1.2, 0, 0, 1)), "007AFF");
  EXPECT_EQ(accentColorArgument(*ns::Color::makePattern(ns::Image::make({1, 1}))), "007AFF");
  // The system accent depends on the machine, so its length is checked and not its value.
  EXPECT_EQ(accentColorArgument(*ns::Color::system("controlAccentColor")).size(), 6u);
}

TEST(PluginGalleryPageTests, TheAddressIsTheIndexFileWithEncodedArguments) {
  const std::filesystem::path folder = "/opt/Corvix.app/Contents/Frameworks/CorvixNativeUI.framework/Resources/PluginGallery";
  EXPECT_EQ(pageURL(folder, pageQuery("6.1.0.5", "pt", "007AFF"))->absoluteString(),
            "file://" + folder.string() + "/index.html?appVersion=6.1.0.5&language=pt&accentColor=007AFF");
  EXPECT_EQ(pageQuery("6.1 beta", "", "FF8000"), "?appVersion=6.1%20beta&language=&accentColor=FF8000");
  // Unencoded, "&" would start another argument and "#" would end the query.
  EXPECT_EQ(pageQuery("1&language=x#y", "e n", "A"), "?appVersion=1%26language%3Dx%23y&language=e%20n&accentColor=A");
  const auto beta = pageURL(folder, pageQuery("6.1 beta", "", "FF8000"));
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->path(), (folder / "index.html").string());
}

}  // namespace
}  // namespace plugingallery
