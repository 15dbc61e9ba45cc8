/*
 * Runs key presses through the shared layout and compares the text with what the Macintosh layout
 * should type: plain and modified keys, dead keys followed by another key, and single keys on
 * their own. A separate table checks the evdev codes. Except for that table, the expectations need
 * the keyboard descriptions to be found at run time, since a layout without them types nothing.
 */
#include "Platform/AppKit/KeyboardLayout.h"

#include <gtest/gtest.h>

#include "testsupport/PrivateDesktopEnvironment.h"

namespace ns {
namespace {

using State = KeyboardLayout::ModifierState;

// The layout is compiled on first use, inside the test's own environment.
class KeyboardLayoutTests : public ::testing::Test {
 protected:
  // Built before each test's body and so before the first call of current(). The layout is static
  // and outlives it, so later tests in the same process reuse what the first one compiled.
  PrivateDesktopEnvironment environment_;
};

// The dead-key state is dropped on return, so this suits only keys that type at once; a dead key
// would give "".
std::string typed(std::uint16_t code, std::uint32_t modifiers) {
  std::uint32_t dead = 0;
  return KeyboardLayout::current().translate(code, modifiers, dead);
}

TEST_F(KeyboardLayoutTests, IsTheMacintoshVariantOfTheUSLayout) {
  EXPECT_EQ(KeyboardLayout::current().name(), "English (Macintosh)");
}

TEST_F(KeyboardLayoutTests, TypesTheLayoutsCharacters) {
  struct Case {
    std::uint16_t code;
    std::uint32_t modifiers;
    std::string_view text;
  };
  // Codes 52 and 200 both type nothing, but by different ways: 52 has a 0 entry in the table and
  // 200 lies past its end. Caps Lock raises "a" to "A" yet leaves "1" alone, where Shift gives
  // "!".
  const Case cases[] = {
      {0, 0, "a"},          {0, State::shift, "A"},   {0, State::option, "å"},
      {0, State::shift | State::option, "Å"},         {18, State::shift, "!"},
      {22, 0, "6"},         {23, 0, "5"},             {10, 0, "§"},
      {36, 0, "\r"},        {49, 0, " "},             {82, State::shift, "0"},  // keypad digits ignore Shift
      {76, 0, "\r"},        {0, State::command, "a"}, {0, State::control, "\x01"},
      {18, State::control, "1"},                      {14, State::shift | State::option, "´"},
      {55, 0, ""},          {56, 0, ""},              {52, 0, ""},  // no key has that code
      {200, 0, ""},         {0, State::capsLock, "A"}, {18, State::capsLock, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.code, c.modifiers), c.text) << c.code << " " << c.modifiers;
}

TEST_F(KeyboardLayoutTests, DeadKeysWaitForTheNextKey) {
  const auto& layout = KeyboardLayout::current();
  struct Case {
    std::uint16_t deadKey;
    std::uint16_t next;
    std::uint32_t nextModifiers;
    std::string_view text;
  };
  const Case cases[] = {
      {14, 49, 0, "´"},             // Option-E, then the space bar: the accent alone
      {14, 14, 0, "é"},             // composed
      {45, 45, State::shift, "Ñ"},  // Option-N, Shift-N
      {34, 49, 0, "ˆ"},             {45, 49, 0, "˜"}, {32, 49, 0, "¨"},  // spacing forms, not "^", "~", "\""
      {32, 12, 0, "¨q"},            // nothing composes: the accent, then the letter
  };
  // Each row is three presses sharing one state: the dead key, a Shift key that types nothing, and
  // the key that resolves the accent.
  for (const auto& c : cases) {
    std::uint32_t dead = 0;
    EXPECT_EQ(layout.translate(c.deadKey, State::option, dead), "") << c.deadKey;
    EXPECT_NE(dead, 0u);
    EXPECT_EQ(layout.translate(56, 0, dead), "");  // a modifier key keeps the accent waiting
    EXPECT_EQ(layout.translate(c.next, c.nextModifiers, dead), c.text) << c.deadKey << " " << c.next;
    EXPECT_EQ(dead, 0u);
  }
}

TEST_F(KeyboardLayoutTests, AKeyOnItsOwnTypesItsTextOrItsDeadKeysAccent) {
  const auto& layout = KeyboardLayout::current();
  EXPECT_EQ(layout.keyText(0, State::shift), "A");
  EXPECT_EQ(layout.keyText(14, State::option), "´");
  EXPECT_EQ(layout.keyText(32, State::option), "¨");
  // Code 56 is a real key without text and 63 is no key at all; both must end as no value rather
  // than an empty string.
  EXPECT_EQ(layout.keyText(56, 0), std::nullopt);
  EXPECT_EQ(layout.keyText(63, 0), std::nullopt);
}

TEST_F(KeyboardLayoutTests, MapsVirtualKeyCodesToEvdevCodes) {
  struct Case {
    std::uint16_t code;
    std::optional<std::uint16_t> evdev;
  };
  // The evdev codes are written as numbers, so a wrong name in the table shows up. The last three
  // rows probe the bounds: 127 is the last index and has no entry, 128 is the first past the end,
  // and 0xFFFF is the largest code the type holds.
  const Case cases[] = {{0, 30}, {10, 86}, {36, 28}, {55, 125}, {61, 100}, {126, 103}, {63, std::nullopt},
                        {127, std::nullopt}, {128, std::nullopt}, {0xFFFF, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(KeyboardLayout::evdevCode(c.code), c.evdev) << c.code;
}

}  // namespace
}  // namespace ns
