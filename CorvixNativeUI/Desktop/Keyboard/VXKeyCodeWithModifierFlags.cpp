#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCodeWithModifierFlags.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXKeyCodeWithModifierFlags,
         .instanceMethods = {
              {"keyCode", &VXKeyCodeWithModifierFlags::keyCode},
              {"modifierFlags", &VXKeyCodeWithModifierFlags::modifierFlags},
              {"initWithKeyCode:modifierFlags:", &VXKeyCodeWithModifierFlags::initWithKeyCode},
              objc::unavailableInit(),
          });

objc::Ref<VXKeyCodeWithModifierFlags> VXKeyCodeWithModifierFlags::make(std::uint16_t keyCode,
                                                                       std::uint64_t modifierFlags) {
  auto pair = std::make_shared<VXKeyCodeWithModifierFlags>();
  pair->initWithKeyCode(keyCode, modifierFlags);
  return pair;
}

bool VXKeyCodeWithModifierFlags::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* pair = object ? dynamic_cast<const VXKeyCodeWithModifierFlags*>(object->get()) : nullptr;
  return pair && pair->keyCode_ == keyCode_ && pair->modifierFlags_ == modifierFlags_;
}

void VXKeyCodeWithModifierFlags::initWithKeyCode(std::uint16_t keyCode, std::uint64_t modifierFlags) {
  keyCode_ = keyCode;
  modifierFlags_ = modifierFlags;
}
