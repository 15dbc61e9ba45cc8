/*
 * Checks that a text finds its key and modifiers, and that the native and selector forms agree.
 */
#include "CorvixNativeUI/Desktop/Keyboard/StringKeyCodeAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(StringKeyCodeAdditionsTests, TheFirstKeyThatTypesTheText) {
  // The question mark is expected on key 44 (ansiSlash) with Shift.
  const auto key = vx_keyCode("?");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->keyCode(), 44);
  EXPECT_EQ(key->modifierFlags(), VXModifierFlagShift);
  // The text is compared as a whole, so two letters find no key.
  EXPECT_FALSE(vx_keyCode("no"));
}

TEST(StringKeyCodeAdditionsTests, TheSelectorFormAnswersAsTheNativeForm) {
  const auto key = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(objc::Value("}"), "vx_keyCode");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->keyCode(), vx_keyCode("}")->keyCode());
  EXPECT_EQ(key->modifierFlags(), vx_keyCode("}")->modifierFlags());
  EXPECT_TRUE(objc::send(objc::Value("two"), "vx_keyCode").isNil());
}

}  // namespace
