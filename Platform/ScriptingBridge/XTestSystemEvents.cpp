/*
 * Types UTF-8 text as synthetic key presses, one character at a time, while the requested
 * modifiers are held down. Characters on the keyboard layout use their own key, with Shift where
 * needed; others are bound to a spare key for the moment. A character that cannot be typed is
 * skipped and makes the result false, but the rest is still typed.
 */
#include "Platform/ScriptingBridge/XTestSystemEvents.h"

#include <X11/keysym.h>
#include <unicode/utf8.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "Platform/CoreGraphics/XTestKeyboard.h"
#include "Platform/ScriptingBridge/ScriptingSleep.h"

namespace ns {

namespace {

// Gives 0 for a character without a keysym, which the caller counts as untypeable.
std::uint32_t keysymOf(UChar32 character) {
  // Line ends and tabs are the keys that type them.
  if (character == '\n' || character == '\r') return XK_Return;
  if (character == '\t') return XK_Tab;
  return xkb_utf32_to_keysym(static_cast<std::uint32_t>(character));
}

}  // namespace

objc::Ref<XTestSystemEvents> XTestSystemEvents::open() {
  // Only a probe; keystroke opens the keyboard again for itself.
  if (!XTestKeyboard::open()) return nullptr;
  return std::make_shared<XTestSystemEvents>();
}

bool XTestSystemEvents::keystroke(const std::string& text, const std::vector<std::string>& modifiers) {
  const auto keyboard = XTestKeyboard::open();
  if (!keyboard) return false;

  const std::pair<const char*, std::uint32_t> modifierKeys[] = {
      {command, XK_Super_L}, {control, XK_Control_L}, {option, XK_Alt_L}, {shift, XK_Shift_L}};
  std::vector<unsigned> held;
  bool shiftHeld = false;
  for (const auto& [code, keysym] : modifierKeys) {
    if (std::find(modifiers.begin(), modifiers.end(), code) == modifiers.end()) continue;
    if (const auto key = keyboard->find(keysym)) {
      held.push_back(key->code);
      shiftHeld = shiftHeld || keysym == XK_Shift_L;
    }
  }
  const auto shiftKey = keyboard->find(XK_Shift_L);
  for (const unsigned key : held) keyboard->press(key);

  bool typedAll = true;
  for (std::int32_t offset = 0, length = static_cast<std::int32_t>(text.size()); offset < length;) {
    UChar32 character = 0;
    // Advances offset past the character, which is why the loop has no step of its own, and gives
    // a negative value for an ill-formed sequence.
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), offset, length, character);
    const std::uint32_t keysym = character < 0 ? 0 : keysymOf(character);
    if (keysym == 0) {
      typedAll = false;
      continue;
    }
    if (const auto key = keyboard->find(keysym)) {
      // Shift is added only when it is not already held, since releasing it after this key would
      // also end the held modifier.
      const bool addShift = key->shift && !shiftHeld && shiftKey;
      if (addShift) keyboard->press(shiftKey->code);
      keyboard->press(key->code);
      keyboard->release(key->code);
      if (addShift) keyboard->release(shiftKey->code);
      continue;
    }
    const auto spare = keyboard->bindSpare(keysym);
    if (!spare) {
      typedAll = false;
      continue;
    }
    keyboard->press(*spare);
    keyboard->release(*spare);
    // Sends the events before the pause, which gives the receiving application time to look up the
    // key before its binding is removed.
    keyboard->sync();
    scriptingSleep(boundKeySettleSeconds);
    keyboard->unbind(*spare);
  }

  // Reached even after untypeable characters, because the loop continues instead of returning;
  // otherwise modifiers would stay pressed.
  for (auto key = held.rbegin(); key != held.rend(); ++key) keyboard->release(*key);
  keyboard->sync();
  return typedAll;
}

}  // namespace ns
