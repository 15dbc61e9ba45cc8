#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCodeWithModifierFlags.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// Connects virtual key codes with the characters they type under the current keyboard layout.
// The class holds no state; every operation is a class operation.
class VXKeyboardUtils final : public objc::Object {
 public:
  OBJC_OBJECT

  // Virtual key code to the platform's function-key character (arrows, F1–F20, navigation keys).
  static const std::map<std::uint16_t, char16_t>& keyCodesToCocoaUnicodeCharactersForFunctionKeysMapping();

  // The text the key types with the modifiers, or nothing. A function key answers its function-key
  // character whatever the modifiers; a dead key answers its visible accent. The layout is read on
  // the main thread: at once there, else the caller waits for the main queue to run it.
  static std::optional<std::string> stringForKeyCode(std::uint16_t keyCode, bool commandDown, bool controlDown,
                                                     bool optionDown, bool shiftDown);

  // The first key code (0 to 127) and modifier set (none, Shift, Option, Shift and Option) that
  // types exactly the text, or nothing.
  static objc::Ref<VXKeyCodeWithModifierFlags> keyCodeForCharacter(std::string_view character);

  // Types the text through the shared keystroke sender (VXSystemEvents).
  static bool keystroke(const std::string& text, bool commandDown, bool controlDown, bool optionDown, bool shiftDown,
                        bool sendIndividualCharacters, double interCharacterDelay);

  // Posts one key event, the modifier flags held as their keys; "Failed to create CGEvent" when
  // there is no display to post to or the key code names no key.
  static ns::Result<void> postCGKeyboardEvent(std::uint16_t keyCode, bool keyDown, std::uint64_t modifierFlags);
};
