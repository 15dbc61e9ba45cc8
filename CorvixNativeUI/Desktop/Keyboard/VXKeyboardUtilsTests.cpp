#include "CorvixNativeUI/Desktop/Keyboard/VXKeyboardUtils.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(VXKeyboardUtilsTests, FunctionKeysAnswerTheirCharacterWhateverTheModifiers) {
  for (int mask = 0; mask < 16; ++mask)
    EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(122, mask & 1, mask & 2, mask & 4, mask & 8), "\uF704") << mask;
  EXPECT_EQ(VXKeyboardUtils::keyCodesToCocoaUnicodeCharactersForFunctionKeysMapping().size(), 31u);
}

TEST(VXKeyboardUtilsTests, TranslatesThroughTheLayout) {
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, false, false, false), "a");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, false, false, true), "A");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(14, false, false, true, false), "´");  // dead key: its accent
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(56, false, false, false, false), std::nullopt);  // Shift key
}

TEST(VXKeyboardUtilsTests, FindsTheFirstKeyAndModifiersThatTypeTheText) {
  struct Case {
    std::string_view text;
    std::uint16_t keyCode;
    std::uint64_t flags;
  };
  const Case cases[] = {
      {"a", 0, 0},
      {"A", 0, VXModifierFlagShift},
      {"å", 0, VXModifierFlagOption},
      {"Å", 0, VXModifierFlagShift | VXModifierFlagOption},
      {"§", 10, 0},  // typed plain on the section key before Option-6 is tried
      {"1", 18, 0},  // the number row comes before the keypad
      {"\u00b4", 14, VXModifierFlagOption},
  };
  for (const auto& c : cases) {
    const auto found = VXKeyboardUtils::keyCodeForCharacter(c.text);
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->keyCode(), c.keyCode) << c.text;
    EXPECT_EQ(found->modifierFlags(), c.flags) << c.text;
  }
  for (const std::string_view none : {"ab", "", "\x01", "\xe2\x82\xac\xe2\x82\xac"})
    EXPECT_FALSE(VXKeyboardUtils::keyCodeForCharacter(none)) << none;
}

TEST(VXKeyboardUtilsTests, SelectorsGiveTheNativeAnswers) {
  const objc::Value cls = objc::getClass("VXKeyboardUtils");
  const auto found = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(cls, "keyCodeForCharacter:", "Z");
  ASSERT_TRUE(found);
  EXPECT_EQ(objc::send<std::uint16_t>(found, "keyCode"), 6);
  EXPECT_EQ(objc::send<std::uint64_t>(found, "modifierFlags"), VXModifierFlagShift);
  EXPECT_EQ(objc::send<std::optional<std::string>>(cls, "stringForKeyCode:commandDown:controlDown:optionDown:shiftDown:",
                                                   std::uint16_t{6}, false, false, false, true),
            "Z");

  const auto made = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(objc::getClass("VXKeyCodeWithModifierFlags"),
                                                                      "initWithKeyCode:modifierFlags:", 7, 0x80000);
  EXPECT_TRUE(made->isEqual(objc::Value(VXKeyCodeWithModifierFlags::make(7, 0x80000))));
}

TEST(VXKeyboardUtilsDeathTests, ThePairHasNoPlainInit) {
  EXPECT_DEATH(objc::send(objc::getClass("VXKeyCodeWithModifierFlags"), "init"),
               "VXKeyCodeWithModifierFlags: init\\(\\) has not been implemented");
}

}  // namespace
