/*
 * Registers the key-and-modifiers pair with the runtime and gives it value equality. The native
 * factory and both runtime initializers fill the pair through initWithKeyCode, the longer one
 * after folding its four switches into flags.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCodeWithModifierFlags.h"

#include "CorvixNativeUI/Desktop/Keyboard/EventModifierFlagsAdditions.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

VX_CLASS(VXKeyCodeWithModifierFlags,
         .instanceMethods = {
              {"keyCode", &VXKeyCodeWithModifierFlags::keyCode},
              {"modifierFlags", &VXKeyCodeWithModifierFlags::modifierFlags},
              {"initWithKeyCode:modifierFlags:", &VXKeyCodeWithModifierFlags::initWithKeyCode},
              // Through the runtime, so that an override of the first initializer governs both.
              {"initWithKeyCode:commandDown:controlDown:optionDown:shiftDown:",
               [](const objc::Value& self, std::uint16_t keyCode, bool commandDown, bool controlDown, bool optionDown,
                  bool shiftDown) {
                 // Returns what the first initializer answers, not self, so a replacement object
                 // or nil reaches the caller.
                 return objc::send(self, "initWithKeyCode:modifierFlags:", keyCode,
                                   vx_modifierFlagsWith(commandDown, controlDown, optionDown, shiftDown));
               }},
              objc::unavailableInit(),
          });

objc::Ref<VXKeyCodeWithModifierFlags> VXKeyCodeWithModifierFlags::make(std::uint16_t keyCode,
                                                                       std::uint64_t modifierFlags) {
  auto pair = std::make_shared<VXKeyCodeWithModifierFlags>();
  pair->initWithKeyCode(keyCode, modifierFlags);
  return pair;
}

// A value that holds no object, or an object of another class, is unequal instead of an error.
// Flags are compared bit for bit, so an extra Caps Lock bit makes two pairs differ. hash() uses
// the same two fields; a field added here or there must keep equal pairs hashing alike.
bool VXKeyCodeWithModifierFlags::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* pair = object ? dynamic_cast<const VXKeyCodeWithModifierFlags*>(object->get()) : nullptr;
  return pair && pair->keyCode_ == keyCode_ && pair->modifierFlags_ == modifierFlags_;
}

void VXKeyCodeWithModifierFlags::initWithKeyCode(std::uint16_t keyCode, std::uint64_t modifierFlags) {
  keyCode_ = keyCode;
  modifierFlags_ = modifierFlags;
}
