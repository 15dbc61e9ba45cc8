/*
 * Makes the key code and modifier pair available to the runtime by selector, both its accessors
 * and its two ways of being filled. The class method builds an empty pair and passes its arguments
 * on to the initializer, so both ways store the values through the same code.
 */
#include "CorvixNativeApi/NativeUtils/HVKeyCodeWithModifierFlags.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(HVKeyCodeWithModifierFlags,
         .instanceMethods = {
              {"initWithKeyCode:andModifierFlags:", &HVKeyCodeWithModifierFlags::initWithKeyCode},
              {"keyCode", &HVKeyCodeWithModifierFlags::keyCode},
              {"setKeyCode:", &HVKeyCodeWithModifierFlags::setKeyCode},
              {"modifierFlags", &HVKeyCodeWithModifierFlags::modifierFlags},
              {"setModifierFlags:", &HVKeyCodeWithModifierFlags::setModifierFlags},
          },
         .classMethods = {{"keyCode:withModifierFlags:", &HVKeyCodeWithModifierFlags::make}});

objc::Ref<HVKeyCodeWithModifierFlags> HVKeyCodeWithModifierFlags::make(std::uint16_t keyCode,
                                                                       std::uint64_t modifierFlags) {
  auto pair = std::make_shared<HVKeyCodeWithModifierFlags>();
  pair->initWithKeyCode(keyCode, modifierFlags);
  return pair;
}

// Overwrites both members, so calling it on a pair in use replaces its contents. Neither value is
// checked.
void HVKeyCodeWithModifierFlags::initWithKeyCode(std::uint16_t keyCode, std::uint64_t modifierFlags) {
  keyCode_ = keyCode;
  modifierFlags_ = modifierFlags;
}
