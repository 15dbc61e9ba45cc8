/*
 * Checks named colours that carry a base colour and optional light and dark variants, both from
 * C++ and through the runtime's selectors. The tests cover how a full name follows the palette,
 * how a colour is built from a map of text properties and which error a bad map gives, and which
 * variant is picked for a context or an appearance. The last test repeats part of this by sending
 * messages, where a missing or wrongly typed argument raises an exception. The sRGB colours at the
 * top are shared by the tests.
 */
#include "CorvixNativeUI/Colors/VXColor.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Colors/VXColorErrors.h"
#include "CorvixNativeUI/Colors/VXColorPalette.h"
#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
const auto pink = ns::Color::makeSRGB(1, 0.5, 0.5, 1);
const auto maroon = ns::Color::makeSRGB(0.5, 0, 0, 1);

// A colour must not keep its palette alive: once the last outside reference is dropped,
// colorPalette() reads as null and the prefix of the full name is empty again, while the dot
// stays.
TEST(VXColorTests, TheFullNameTakesThePalettesNameWhileThePaletteLives) {
  const auto color = VXColor::make("Red", red);
  EXPECT_EQ(color->fullName(), ".Red");
  auto palette = VXColorPalette::make("Basic");
  palette->addColor(color);
  EXPECT_EQ(color->colorPalette(), palette);
  EXPECT_EQ(color->fullName(), "Basic.Red");
  palette.reset();
  EXPECT_EQ(color->colorPalette(), nullptr);
  EXPECT_EQ(color->fullName(), ".Red");
}

TEST(VXColorTests, PropertiesNeedANameAndAHexColourAndTakeVariantsThatRead) {
  // Just the name and the colour are required. An empty or unreadable variant is left null and the
  // unknown key "other" is ignored, so none of these makes the call fail.
  const auto made = VXColor::make(
      {{"name", "Red"}, {"color", "#FF0000"}, {"lightColor", ""}, {"darkColor", "nope"}, {"other", "x"}});
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)->name(), "Red");
  EXPECT_TRUE((*made)->color()->isEqual(objc::Value(*vx_colorWithHexString("FF0000"))));
  EXPECT_EQ((*made)->lightColor(), nullptr);
  EXPECT_EQ((*made)->darkColor(), nullptr);
  EXPECT_EQ((*made)->terminalMapping(), std::nullopt);

  // The three-digit form "F00" is accepted here, unlike in VXRGBColorComponents::withHTMLColor,
  // which needs exactly six digits.
  const auto full = VXColor::make({{"name", "Red"}, {"color", "F00"}, {"lightColor", "#FF8080"},
                                   {"darkColor", "800000"}, {"terminalMapping", "ansi1"}});
  ASSERT_TRUE(full);
  EXPECT_TRUE((*full)->lightColor()->isEqual(objc::Value(*vx_colorWithHexString("FF8080"))));
  EXPECT_NE((*full)->darkColor(), nullptr);
  EXPECT_EQ((*full)->terminalMapping(), "ansi1");

  // An empty name counts as a missing one, and a word or a text of five digits gives the same
  // error as no colour at all.
  const struct {
    VXColor::Properties properties;
    const ns::ErrorRef& error;
  } failures[] = {
      {{{"color", "#FF0000"}}, VXColorErrors::invalidJSONNameError()},
      {{{"name", ""}, {"color", "#FF0000"}}, VXColorErrors::invalidJSONNameError()},
      {{{"name", "Red"}}, VXColorErrors::invalidJSONColorError()},
      {{{"name", "Red"}, {"color", "red"}}, VXColorErrors::invalidJSONColorError()},
      {{{"name", "Red"}, {"color", "#FF000"}}, VXColorErrors::invalidJSONColorError()},
  };
  for (const auto& f : failures) {
    const auto failed = VXColor::make(f.properties);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), f.error);
  }
  EXPECT_EQ(VXColorErrors::invalidJSONNameError()->localizedDescription(),
            "Failed to parse JSON as the required key \"name\" was either not found, empty or not in the expected format.");
  EXPECT_EQ(VXColorErrors::invalidJSONColorError()->localizedDescription(),
            "Failed to parse JSON as the required key \"color\" was either not found, empty or not in the expected format.");
  EXPECT_EQ(VXColorErrors::invalidJSONNameError()->code(), 0);
}

// With just a light variant set, context 1 falls back to the base red, but the dark appearance
// falls back to the light pink. Once a dark variant exists, both give maroon. Context 5 gets the
// base colour, and a null appearance gets the light variant.
TEST(VXColorTests, ContextsAndAppearancesFallBackDifferently) {
  const auto lightOnly = VXColor::make("Red", red);
  lightOnly->setLightColor(pink);
  EXPECT_EQ(lightOnly->colorForContext(0), pink);
  EXPECT_EQ(lightOnly->colorForContext(1), red);
  EXPECT_EQ(lightOnly->colorForContext(5), red);
  EXPECT_EQ(lightOnly->colorForAppearance(ns::Appearance::darkAqua().get()), pink);
  EXPECT_EQ(lightOnly->colorForAppearance(ns::Appearance::aqua().get()), pink);
  lightOnly->setDarkColor(maroon);
  EXPECT_EQ(lightOnly->colorForContext(1), maroon);
  EXPECT_EQ(lightOnly->colorForAppearance(ns::Appearance::darkAqua().get()), maroon);
  EXPECT_EQ(lightOnly->colorForAppearance(nullptr), pink);

  // Membership goes by value, so a separately made equal colour is found, but a difference of
  // 0.0000001 in one component is enough to miss.
  EXPECT_TRUE(lightOnly->containsColor(ns::Color::makeSRGB(0.5, 0, 0, 1).get()));
  EXPECT_FALSE(lightOnly->containsColor(ns::Color::makeSRGB(0.5000001, 0, 0, 1).get()));
  const auto plain = VXColor::make("Red", red);
  EXPECT_TRUE(plain->containsColor(red.get()));
  EXPECT_FALSE(plain->containsColor(pink.get()));
  // Null must not match the variants that are unset on this colour.
  EXPECT_FALSE(plain->containsColor(nullptr));
}

TEST(VXColorTests, SelectorFormsRefuseMissingArgumentsAndPlainInit) {
  const objc::Value cls(&objc::requireClass("VXColor"));
  const objc::Value color = objc::send(objc::send(cls, "alloc"), "initWithName:color:", "Red", objc::Value(red));
  EXPECT_EQ(objc::send<std::string>(color, "fullName"), ".Red");
  objc::send(color, "setDarkColor:", objc::Value(maroon));
  EXPECT_TRUE(objc::identical(objc::send(color, "colorForContext:", std::uint64_t{1}), objc::Value(maroon)));
  EXPECT_TRUE(objc::send<bool>(color, "containsColor:", objc::Value(maroon)));
  EXPECT_FALSE(objc::send<bool>(color, "containsColor:", objc::Value()));
  EXPECT_TRUE(objc::identical(objc::send(color, "colorForAppearance:", objc::Value(ns::Appearance::darkAqua())),
                              objc::Value(maroon)));
  // The three pairs are a missing name, a missing colour, and a text where a colour object is
  // expected.
  for (const auto& [name, value] : {std::pair{objc::Value(), objc::Value(red)}, std::pair{objc::Value("Red"), objc::Value()},
                                    std::pair{objc::Value("Red"), objc::Value("#FF0000")}}) {
    try {
      objc::send(objc::send(cls, "alloc"), "initWithName:color:", name, value);
      // Reached only when the send returns normally, which means the bad arguments were accepted.
      ADD_FAILURE() << "a colour was made without its arguments";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
  }
  const objc::Value errors(&objc::requireClass("VXColorErrors"));
  EXPECT_TRUE(objc::identical(objc::send(errors, "invalidJSONNameError"), objc::send(errors, "invalidJSONNameError")));
  // The parentheses are escaped because the expected message is matched as a regular expression.
  EXPECT_DEATH(objc::send(cls, "new"), "VXColor: init\\(\\) has not been implemented");
}

}  // namespace
