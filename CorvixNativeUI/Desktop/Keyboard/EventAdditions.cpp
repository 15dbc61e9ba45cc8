/*
 * Adds modifier and arrow-key tests to NSEvent under runtime selectors, with native functions
 * doing the bit and key-code work. The selectors that build on others send messages to the event
 * instead of calling those functions, so overrides take effect.
 */
#include "CorvixNativeUI/Desktop/Keyboard/EventAdditions.h"

#include "CorvixNativeUI/Desktop/Keyboard/EventModifierFlagsAdditions.h"
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCode.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

// The modifier tests go through the runtime, so a subclass's vx_modifierPressed: governs them.
bool pressed(const objc::Value& self, std::uint64_t flags) {
  return objc::send<bool>(self, "vx_modifierPressed:", flags);
}

const objc::CategoryRegistration category{{
    .className = "NSEvent",
    .instanceMethods = {
        {"vx_commandPressed", [](const objc::Value& self) { return pressed(self, VXModifierFlagCommand); }},
        {"vx_controlPressed", [](const objc::Value& self) { return pressed(self, VXModifierFlagControl); }},
        {"vx_optionPressed", [](const objc::Value& self) { return pressed(self, VXModifierFlagOption); }},
        {"vx_shiftPressed", [](const objc::Value& self) { return pressed(self, VXModifierFlagShift); }},
        {"vx_modifierPressed:", &vx_modifierPressed},
        {"vx_anyArrowKeyPressed", &vx_anyArrowKeyPressed},
        {"vx_anyArrowKeyWithoutModifiersPressed",
         [](const objc::Value& self) {
           // Caps Lock, function and keypad bits are not looked at, so they do not turn the answer
           // false; an arrow key with just those bits still counts as unmodified.
           if (!objc::send<bool>(self, "vx_anyArrowKeyPressed")) return false;
           for (const char* modifier : {"vx_commandPressed", "vx_controlPressed", "vx_optionPressed", "vx_shiftPressed"})
             if (objc::send<bool>(self, modifier)) return false;
           return true;
         }},
    },
    .classMethods = {{"vx_titlesOfModifiers:", &vx_titlesOfModifiers}},
}};

}  // namespace

// Removes the held bits from the asked ones; whatever is left is missing. Asking for Command and
// Shift (0x120000) when only Command (0x100000) is held leaves 0x20000, so the answer is false.
// Asking for 0 is true for any event.
bool vx_modifierPressed(const ns::Event& event, std::uint64_t flags) { return (flags & ~event.modifierFlags()) == 0; }

bool vx_anyArrowKeyPressed(const ns::Event& event) {
  const std::uint16_t code = event.keyCode();
  return code == VXKeyCode::leftArrow || code == VXKeyCode::rightArrow || code == VXKeyCode::upArrow ||
         code == VXKeyCode::downArrow;
}

std::vector<std::string> vx_titlesOfModifiers(std::uint64_t flags) { return vx_titles(flags); }
