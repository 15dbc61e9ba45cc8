/*
 * Translates key codes to text and back, and sends keystrokes. Translation takes function keys
 * from a fixed table and the rest from the current keyboard layout, read on the main queue. The
 * reverse search has no table of its own: it tries key codes through the forward translation until
 * the text matches. Sending goes either through VXSystemEvents, for text, or through a posted
 * keyboard event, for a single key.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyboardUtils.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Desktop/Keyboard/EventModifierFlagsAdditions.h"
#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXSystemEvents.h"
#include "Platform/AppKit/KeyboardLayout.h"
#include "Platform/CoreGraphics/KeyboardEvent.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

// 0xF700 becomes the bytes EF 9C 80. The fixed three-byte form holds only for units from 0x0800 up
// that are not surrogates, which the table's values satisfy.
std::string utf8Of(char16_t unit) {
  // Function-key characters lie in the Basic Multilingual Plane's private-use area: three bytes.
  return {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
          static_cast<char>(0x80 | (unit & 0x3F))};
}

}  // namespace

VX_CLASS(VXKeyboardUtils,
         .classMethods = {
              {"stringForKeyCode:commandDown:controlDown:optionDown:shiftDown:", &VXKeyboardUtils::stringForKeyCode},
              {"keyCodeForCharacter:",
               [](const std::string& character) { return VXKeyboardUtils::keyCodeForCharacter(character); }},
              {"keystroke:commandDown:controlDown:optionDown:shiftDown:sendIndividualCharacters:interCharacterDelay:",
               &VXKeyboardUtils::keystroke},
              {"postCGKeyboardEventWithKeyCode:keyDown:modifierFlags:error:", &VXKeyboardUtils::postCGKeyboardEvent},
          });

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::map<std::uint16_t, char16_t>& VXKeyboardUtils::keyCodesToCocoaUnicodeCharactersForFunctionKeysMapping() {
  static const std::map<std::uint16_t, char16_t> mapping{
      {126, 0xF700}, {125, 0xF701}, {123, 0xF702}, {124, 0xF703}, {122, 0xF704}, {120, 0xF705}, {99, 0xF706},
      {118, 0xF707}, {96, 0xF708},  {97, 0xF709},  {98, 0xF70A},  {100, 0xF70B}, {101, 0xF70C}, {109, 0xF70D},
      {103, 0xF70E}, {111, 0xF70F}, {105, 0xF710}, {107, 0xF711}, {113, 0xF712}, {106, 0xF713}, {64, 0xF714},
      {79, 0xF715},  {80, 0xF716},  {90, 0xF717},  {117, 0xF728}, {115, 0xF729}, {119, 0xF72B}, {116, 0xF72C},
      {121, 0xF72D}, {71, 0xF739},  {114, 0xF746},
  };
  return mapping;
}

std::optional<std::string> VXKeyboardUtils::stringForKeyCode(std::uint16_t keyCode, bool commandDown,
                                                             bool controlDown, bool optionDown, bool shiftDown) {
  const auto& functionKeys = keyCodesToCocoaUnicodeCharactersForFunctionKeysMapping();
  // Function keys are answered before the modifiers are looked at: code 96 gives U+F708 with or
  // without Shift.
  if (const auto it = functionKeys.find(keyCode); it != functionKeys.end()) return utf8Of(it->second);

  const std::uint32_t modifiers =
      vx_ucModifierFlags(vx_modifierFlagsWith(commandDown, controlDown, optionDown, shiftDown));
  std::optional<std::string> answer;
  // The call must be synchronous, since the lambda writes to a local by reference. The answer
  // stays empty when the layout gives no text.
  vx_syncOnMain([&] { answer = ns::KeyboardLayout::current().keyText(keyCode, modifiers); });
  return answer;
}

objc::Ref<VXKeyCodeWithModifierFlags> VXKeyboardUtils::keyCodeForCharacter(std::string_view character) {
  // Tried in this order for each key, so the plain key wins over Shift, and Shift over Option.
  // Command and Control are never part of an answer.
  static constexpr std::uint64_t combinations[] = {0, VXModifierFlagShift, VXModifierFlagOption,
                                                   VXModifierFlagShift | VXModifierFlagOption};
  // The key code is the outer loop, so a lower code with modifiers beats a higher one without. A
  // miss costs all 128 × 4 = 512 translations, and each one outside the function-key table visits
  // the main queue.
  for (std::uint16_t keyCode = 0; keyCode <= 127; ++keyCode) {
    for (const std::uint64_t flags : combinations) {
      const auto typed = stringForKeyCode(keyCode, false, false, flags & VXModifierFlagOption, flags & VXModifierFlagShift);
      // Canonical equality lets a precomposed "é" match an "e" followed by a combining acute
      // accent.
      if (typed && ns::text::canonicallyEqual(*typed, character)) return VXKeyCodeWithModifierFlags::make(keyCode, flags);
    }
  }
  return nullptr;
}

bool VXKeyboardUtils::keystroke(const std::string& text, bool commandDown, bool controlDown, bool optionDown,
                                bool shiftDown, bool sendIndividualCharacters, double interCharacterDelay) {
  return VXSystemEvents::shared()->keystroke(text, commandDown, controlDown, optionDown, shiftDown,
                                             sendIndividualCharacters, interCharacterDelay);
}

ns::Result<void> VXKeyboardUtils::postCGKeyboardEvent(std::uint16_t keyCode, bool keyDown, std::uint64_t modifierFlags) {
  const auto event = ns::KeyboardEvent::create(keyCode, keyDown);
  // Nothing has been posted at this point; the caller gets the error in place of a result.
  if (!event) return std::unexpected(vx_errorWithDescription("Failed to create CGEvent"));
  // Flags have to be set before the post, which sends the event as it stands.
  event->setFlags(modifierFlags);
  event->post();
  return {};
}
