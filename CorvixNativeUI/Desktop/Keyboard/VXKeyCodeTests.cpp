/*
 * Checks the runtime properties of the key-code class and of the modifier-mask class against
 * expected numbers. The key codes are checked once through the shared list and once through a few
 * literal values.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCode.h"

#include <gtest/gtest.h>

#include <set>

#include "CorvixNativeUI/Desktop/Keyboard/VXModifierKeyMaskForCreatingCocoaKeyEvents.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXKeyCodeTests, EveryKeyCodeIsAClassPropertyWithItsValue) {
  const objc::Value cls = objc::getClass("VXKeyCode");
  std::set<std::string> names;
  std::set<std::uint16_t> values;
// Compares the property with the constant of the same row, which proves the registration but
// cannot notice a wrong number in the list.
#define VX_CHECK_KEY_CODE(member, name, value)                          \
  EXPECT_EQ(objc::send<std::uint16_t>(cls, name), VXKeyCode::member) << name; \
  names.insert(name);                                                  \
  values.insert(value);
  // The sets drop duplicates, so a repeated name or code makes a count fall short of 119. Adding a
  // key means raising both counts.
  VX_KEY_CODES(VX_CHECK_KEY_CODE)
#undef VX_CHECK_KEY_CODE
  EXPECT_EQ(names.size(), 119u);
  EXPECT_EQ(values.size(), 119u);  // no two names share a code

  // The codes that do not follow the keyboard's order, and the two named after keywords.
  struct Case {
    const char* name;
    std::uint16_t value;
  };
  for (const auto& c : {Case{"ansi5", 23}, Case{"ansi6", 22}, Case{"isoSection", 10}, Case{"function", 63},
                        Case{"return", 36}, Case{"delete", 51}, Case{"rightCommand", 54}, Case{"jisKana", 104}})
    EXPECT_EQ(objc::send<std::uint16_t>(cls, c.name), c.value) << c.name;
  // Key code 0 is a real key here, and the property can also be read as a wider integer.
  EXPECT_EQ(objc::send<std::uint64_t>(cls, "ansiA"), 0u);
  EXPECT_FALSE(objc::send(cls, "new").isNil());
}

// These masks are numbered differently from the VXModifierFlag constants: leftShift is 0x2,
// VXModifierFlagShift 0x20000.
TEST(VXKeyCodeTests, TheModifierKeyMasksNameTheLeftAndRightKeys) {
  const objc::Value cls = objc::getClass("VXModifierKeyMaskForCreatingCocoaKeyEvents");
  struct Case {
    const char* name;
    std::int32_t value;
  };
  const Case cases[] = {{"none", 0},           {"leftShift", 0x2},       {"rightShift", 0x4},
                        {"leftControl", 0x1},  {"rightControl", 0x2000}, {"leftAlternate", 0x20},
                        {"rightAlternate", 0x40}, {"leftCommand", 0x8},  {"rightCommand", 0x10}};
  for (const auto& c : cases) EXPECT_EQ(objc::send<std::int32_t>(cls, c.name), c.value) << c.name;
}

}  // namespace
