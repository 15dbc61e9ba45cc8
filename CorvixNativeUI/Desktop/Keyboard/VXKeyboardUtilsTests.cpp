/*
 * Checks both directions between key codes and the text they type, natively and by selector, then
 * the posting of key events and text. Each fixture test runs in a private desktop environment of
 * its own. The translation tests compare single answers, and one of them asks from a second thread
 * while the main run loop turns. The posting tests first take the display away and expect failure,
 * then start a private X server and read back what a focused window recorded.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyboardUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/KeyRecordingWindow.h"
#include "testsupport/PrivateDesktopEnvironment.h"
#include "testsupport/PrivateXServer.h"

namespace {

// The layout is compiled on first use, inside the test's own environment.
class VXKeyboardUtilsTests : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the environment stands before the body's
  // first lookup and goes after its last.
  PrivateDesktopEnvironment environment_;
};

TEST_F(VXKeyboardUtilsTests, FunctionKeysAnswerTheirCharacterWhateverTheModifiers) {
  // The four low bits of mask walk through all sixteen modifier sets: 1 is Command, 2 Control, 4
  // Option, 8 Shift. Mask 9, for instance, is Command with Shift.
  for (int mask = 0; mask < 16; ++mask)
    EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(122, mask & 1, mask & 2, mask & 4, mask & 8), "\uF704") << mask;
  // Pins the size of the table, so that a function key added or dropped by mistake shows here.
  EXPECT_EQ(VXKeyboardUtils::keyCodesToCocoaUnicodeCharactersForFunctionKeysMapping().size(), 31u);
}

TEST_F(VXKeyboardUtilsTests, TranslatesThroughTheLayout) {
  // Key code 0 is the A key; it is asked with one modifier at a time, so each line shows what that
  // modifier alone changes.
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, false, false, false), "a");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, false, false, true), "A");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, false, true, false), "å");
  // Control turns the letter into its control character: "A" is 0x41, and its low five bits are
  // 0x01.
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(0, false, true, false, false), "\x01");
  // Dead keys answer their visible accent.
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(14, false, false, true, false), "´");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(32, false, false, true, false), "¨");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(45, false, false, true, false), "˜");
  EXPECT_EQ(VXKeyboardUtils::stringForKeyCode(56, false, false, false, false), std::nullopt);  // Shift key
}

TEST_F(VXKeyboardUtilsTests, FindsTheFirstKeyAndModifiersThatTypeTheText) {
  // Zero flags mean that the key types the text with no modifier held.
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
      // Typed keys, never a dead key's accent: the accents' spacing forms are other characters.
      {"~", 50, VXModifierFlagShift},
      {"\"", 39, VXModifierFlagShift},
      {"'", 39, 0},
      {"^", 22, VXModifierFlagShift},
      {"˜", 45, VXModifierFlagOption},
  };
  for (const auto& c : cases) {
    const auto found = VXKeyboardUtils::keyCodeForCharacter(c.text);
    // Stops the test when nothing was found, because the next lines read through the reference.
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->keyCode(), c.keyCode) << c.text;
    EXPECT_EQ(found->modifierFlags(), c.flags) << c.text;
  }
  // "é" takes two keys (a dead key, then E); Control's characters are never searched.
  for (const std::string_view none : {"ab", "", "\x01", "\xe2\x82\xac\xe2\x82\xac", "\u00e9"})
    EXPECT_FALSE(VXKeyboardUtils::keyCodeForCharacter(none)) << none;
}

TEST_F(VXKeyboardUtilsTests, SelectorsGiveTheNativeAnswers) {
  const objc::Value cls = objc::getClass("VXKeyboardUtils");
  // Goes from the text "Z" to key 6 with Shift, and the last step goes back from that pair to "Z".
  const auto found = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(cls, "keyCodeForCharacter:", "Z");
  ASSERT_TRUE(found);
  EXPECT_EQ(objc::send<std::uint16_t>(found, "keyCode"), 6);
  EXPECT_EQ(objc::send<std::uint64_t>(found, "modifierFlags"), VXModifierFlagShift);
  EXPECT_EQ(objc::send<std::optional<std::string>>(cls, "stringForKeyCode:commandDown:controlDown:optionDown:shiftDown:",
                                                   std::uint16_t{6}, false, false, false, true),
            "Z");

  // The initializer's selector is sent to the class itself. The pair it gives is compared through
  // isEqual with one built natively from the same numbers.
  const auto made = objc::send<objc::Ref<VXKeyCodeWithModifierFlags>>(objc::getClass("VXKeyCodeWithModifierFlags"),
                                                                      "initWithKeyCode:modifierFlags:", 7, 0x80000);
  EXPECT_TRUE(made->isEqual(objc::Value(VXKeyCodeWithModifierFlags::make(7, 0x80000))));
}

TEST_F(VXKeyboardUtilsTests, ABackgroundCallerGetsTheMainThreadsAnswers) {
  // Set after both answers are stored, so the main thread can't see true while a lookup is still
  // under way.
  std::atomic<bool> done = false;
  std::optional<std::string> typed;
  objc::Ref<VXKeyCodeWithModifierFlags> found;
  std::thread caller([&] {
    typed = VXKeyboardUtils::stringForKeyCode(0, false, false, false, true);
    found = VXKeyboardUtils::keyCodeForCharacter("å");
    done = true;
  });
  // The background lookups wait for the main queue, so the main run loop must turn here. Joining
  // the thread first would leave each waiting for the other.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(30)));
  caller.join();
  EXPECT_EQ(typed, "A");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->keyCode(), 0);
  EXPECT_EQ(found->modifierFlags(), VXModifierFlagOption);
}

TEST_F(VXKeyboardUtilsTests, WithoutADisplayNoKeyEventIsPostedNorTextTyped) {
  // Takes DISPLAY away until the end of the test, so there is no server to post to.
  ScopedEnvironmentVariable noDisplay("DISPLAY", nullptr);
  const auto posted = VXKeyboardUtils::postCGKeyboardEvent(0, true, 0);
  ASSERT_FALSE(posted);
  EXPECT_EQ(posted.error()->localizedDescription(), "Failed to create CGEvent");
  EXPECT_EQ(posted.error()->code(), 0);
  // Typing text reports the same condition as a plain false, with no error object.
  EXPECT_FALSE(VXKeyboardUtils::keystroke("a", false, false, false, false, false, 0));
}

TEST_F(VXKeyboardUtilsTests, KeyEventsAndTextReachTheFocusedWindow) {
  // The server is declared before the window, so it is there when the window opens and outlives
  // it.
  PrivateXServer server;
  CORVIX_REQUIRE_PRIVATE_X_SERVER(server);
  KeyRecordingWindow window;
  ASSERT_TRUE(window.ready());

  const std::uint64_t flags = VXModifierFlagCommand | VXModifierFlagShift;
  EXPECT_TRUE(VXKeyboardUtils::postCGKeyboardEvent(0, true, flags));
  EXPECT_TRUE(VXKeyboardUtils::postCGKeyboardEvent(0, false, flags));
  window.drain();
  // X key codes are evdev codes plus 8, so KEY_A, 30, arrives as 38.
  const unsigned keyA = 30 + 8;  // evdev KEY_A on the X server
  std::vector<std::pair<bool, unsigned>> aKeys;
  for (const auto& key : window.keys()) {
    // The flags are held as real keys, so the window records Shift and Super as well; only the A
    // key is compared.
    if (key.code != keyA) continue;
    // Other state bits, such as a lock key's, are masked off so that they can't upset the
    // comparison.
    aKeys.emplace_back(key.press, key.state & (KeyRecordingWindow::shiftMask | KeyRecordingWindow::superMask));
  }
  // X reports the modifiers held just before an event. Both bits on the press show that the
  // modifiers went down before A, and both on the release show that they were still held then.
  EXPECT_EQ(aKeys, (std::vector<std::pair<bool, unsigned>>{{true, KeyRecordingWindow::shiftMask | KeyRecordingWindow::superMask}, {false, KeyRecordingWindow::shiftMask | KeyRecordingWindow::superMask}}));

  // A virtual key code without a key here cannot become an event.
  const auto function = VXKeyboardUtils::postCGKeyboardEvent(63, true, 0);
  ASSERT_FALSE(function);
  EXPECT_EQ(function.error()->localizedDescription(), "Failed to create CGEvent");

  EXPECT_TRUE(objc::send<bool>(objc::getClass("VXKeyboardUtils"),
                               "keystroke:commandDown:controlDown:optionDown:shiftDown:sendIndividualCharacters:"
                               "interCharacterDelay:",
                               "ok", false, false, false, false, false, 0.0));
  window.drain();
  // Only the end is compared, since the A events sent earlier may have left text of their own.
  EXPECT_TRUE(window.text().ends_with("ok"));
}

TEST(VXKeyboardUtilsDeathTests, ThePairHasNoPlainInit) {
  // The expected message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::getClass("VXKeyCodeWithModifierFlags"), "init"),
               "VXKeyCodeWithModifierFlags: init\\(\\) has not been implemented");
}

}  // namespace
