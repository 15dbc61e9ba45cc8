/*
 * Drives the keyboard classes through the C bridge alone: class lookup, message sends, value
 * reading and error passing. Each call answers a handle that the test keeps until the end and then
 * releases.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/PrivateDesktopEnvironment.h"

namespace {

// The array behind the braced arguments lives until the calling expression ends, which covers the
// vx_send call.
vx_value* send(vx_value* receiver, const char* selector, std::initializer_list<vx_value*> args = {},
               vx_value** error = nullptr) {
  return vx_send(receiver, selector, args.begin(), args.size(), error);
}

TEST(VXKeyboardFromCTests, KeysAreNamedTranslatedAndPostedFromC) {
  // The environment is set before the first bridge call, and DISPLAY is cleared because the post
  // below is expected to fail.
  PrivateDesktopEnvironment environment;
  ScopedEnvironmentVariable noDisplay("DISPLAY", nullptr);

  vx_value* keyCode = vx_class("VXKeyCode");
  vx_value* ansi5 = send(keyCode, "ansi5");
  EXPECT_EQ(vx_kind_of(ansi5), VX_UINT);
  EXPECT_EQ(vx_uint_value(ansi5), 23u);

  vx_value* utils = vx_class("VXKeyboardUtils");
  vx_value* code = vx_uint(0);
  vx_value* yes = vx_bool(1);
  vx_value* no = vx_bool(0);
  // Key code 0 with only Option held is expected to type "å".
  vx_value* typed = send(utils, "stringForKeyCode:commandDown:controlDown:optionDown:shiftDown:", {code, no, no, yes, no});
  EXPECT_STREQ(vx_string_value(typed), "å");

  vx_value* pairClass = vx_class("VXKeyCodeWithModifierFlags");
  vx_value* seven = vx_uint(7);
  vx_value* pair = send(pairClass, "initWithKeyCode:commandDown:controlDown:optionDown:shiftDown:", {seven, yes, no, no, yes});
  vx_value* flags = send(pair, "modifierFlags");
  EXPECT_EQ(vx_uint_value(flags), 0x120000u);

  vx_value* error = nullptr;
  // The number 7 merely fills the flags argument: creating the event fails before any flags are
  // set. The failure shows up twice, as a false answer and as an error object.
  vx_value* posted = send(utils, "postCGKeyboardEventWithKeyCode:keyDown:modifierFlags:error:", {code, yes, seven},
                          &error);
  EXPECT_EQ(vx_bool_value(posted), 0);
  ASSERT_NE(error, nullptr);
  vx_value* description = send(error, "localizedDescription");
  EXPECT_STREQ(vx_string_value(description), "Failed to create CGEvent");

  vx_value* events = vx_class("VXSystemEvents");
  vx_value* canLoad = send(events, "canLoad");
  EXPECT_EQ(vx_bool_value(canLoad), 0);
  vx_value* terminal = vx_class("VXTerminalApp");
  EXPECT_TRUE(vx_responds(terminal, "shared"));

  // Arguments, results, classes and the error are all released here, once each; a handle added
  // above belongs in this list too.
  for (vx_value* handle : {keyCode, ansi5, utils, code, yes, no, typed, pairClass, seven, pair, flags, posted, error,
                           description, events, canLoad, terminal})
    vx_release(handle);
}

}  // namespace
