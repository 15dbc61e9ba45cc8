/*
 * Checks the flag conversions, the NSEvent selectors and the initializer that builds flags from
 * switches. Events are made natively, wrapped as runtime values and questioned by selector, so the
 * category registration is exercised together with the functions behind it.
 */
#include "CorvixNativeUI/Desktop/Keyboard/EventAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Keyboard/EventModifierFlagsAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

// Bits outside the four named modifiers, used to show that titles, translation states and modifier
// tests ignore them.
constexpr std::uint64_t capsLock = 0x10000, numericPad = 0x200000, function = 0x800000;
constexpr std::uint64_t command = VXModifierFlagCommand, control = VXModifierFlagControl,
                        option = VXModifierFlagOption, shift = VXModifierFlagShift;

objc::Value keyEvent(std::uint16_t keyCode, std::uint64_t flags) {
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::keyDown;
  fields.modifierFlags = flags;
  fields.keyCode = keyCode;
  return objc::Value(ns::Event::make(std::move(fields)));
}

TEST(EventModifierFlagsAdditionsTests, TitlesAndTranslationStatesOfTheFlags) {
  EXPECT_EQ(vx_titles(0), std::vector<std::string>{});
  // Shift is given before Command, yet the answer follows the order of the title table; in the
  // next check Caps Lock adds no title.
  EXPECT_EQ(vx_titles(shift | command), (std::vector<std::string>{"⌘ Command", "⇧ Shift"}));
  EXPECT_EQ(vx_titles(command | control | option | shift | capsLock),
            (std::vector<std::string>{"⌥ Option", "⌘ Command", "^ Control", "⇧ Shift"}));
  EXPECT_EQ(objc::send<std::vector<std::string>>(objc::getClass("NSEvent"), "vx_titlesOfModifiers:", option | control),
            (std::vector<std::string>{"⌥ Option", "^ Control"}));

  // Command 1, Shift 2, Option 8 and Control 16 add up to 27. Shift with Control gives 2 + 16 =
  // 18, and Caps Lock has no counterpart in the result.
  EXPECT_EQ(vx_ucModifierFlags(command | option | control | shift), 27u);
  EXPECT_EQ(vx_ucModifierFlags(capsLock), 0u);
  EXPECT_EQ(vx_ucModifierFlags(shift | control), 18u);
  // Command 0x100000 and Shift 0x20000 combine to 0x120000.
  EXPECT_EQ(vx_modifierFlagsWith(true, false, false, true), 0x120000u);
  EXPECT_EQ(vx_modifierFlagsWith(false, false, false, false), 0u);
}

TEST(EventAdditionsTests, ModifierTests) {
  struct Case {
    std::uint64_t held;
    std::uint64_t asked;
    bool pressed;
  };
  // In order: one asked bit missing, nothing asked, an extra held bit, an exact match, and two
  // sets with no bit in common.
  const Case cases[] = {
      {command, command | shift, false}, {command, 0, true},   {command | shift | capsLock, command | shift, true},
      {control, control, true},          {shift, option, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(objc::send<bool>(keyEvent(0, c.held), "vx_modifierPressed:", c.asked), c.pressed) << c.held << " " << c.asked;
  }
  const auto event = keyEvent(0, option | shift);
  EXPECT_FALSE(objc::send<bool>(event, "vx_commandPressed"));
  EXPECT_FALSE(objc::send<bool>(event, "vx_controlPressed"));
  EXPECT_TRUE(objc::send<bool>(event, "vx_optionPressed"));
  EXPECT_TRUE(objc::send<bool>(event, "vx_shiftPressed"));
}

TEST(EventAdditionsTests, ArrowKeys) {
  struct Case {
    std::uint16_t keyCode;
    std::uint64_t flags;
    bool arrow, withoutModifiers;
  };
  // Code 122 lies just below the arrow range of 123 to 126 and so guards its lower edge. Shift or
  // Command leaves the arrow test true but makes the unmodified test false.
  const Case cases[] = {
      {126, function | numericPad, true, true},  // the flags the platform sets on arrow keys
      {126, function | numericPad | shift, true, false},
      {123, 0, true, true},  {124, command, true, false}, {125, 0, true, true},
      {122, 0, false, false}, {0, 0, false, false},
  };
  for (const auto& c : cases) {
    const auto event = keyEvent(c.keyCode, c.flags);
    EXPECT_EQ(objc::send<bool>(event, "vx_anyArrowKeyPressed"), c.arrow) << c.keyCode;
    EXPECT_EQ(objc::send<bool>(event, "vx_anyArrowKeyWithoutModifiersPressed"), c.withoutModifiers) << c.keyCode;
  }
}

// The initializer is sent to the class itself, with no alloc before it, and must still answer a
// filled pair.
TEST(VXKeyCodeWithModifierFlagsTests, TheSecondInitializerBuildsTheFlagsThroughTheFirst) {
  const auto made = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(
      objc::getClass("VXKeyCodeWithModifierFlags"), "initWithKeyCode:commandDown:controlDown:optionDown:shiftDown:",
      std::uint16_t{7}, true, false, false, true);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->keyCode(), 7);
  EXPECT_EQ(made->modifierFlags(), 0x120000u);
}

}  // namespace
