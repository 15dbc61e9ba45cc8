#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// The device-dependent modifier bits that name the left or the right modifier key in the flags of
// a synthesised key event: member, class-property name, value.
#define VX_MODIFIER_KEY_MASKS(X)                                                                 \
  X(none, "none", 0) X(leftShift, "leftShift", 0x2) X(rightShift, "rightShift", 0x4)             \
  X(leftControl, "leftControl", 0x1) X(rightControl, "rightControl", 0x2000)                     \
  X(leftAlternate, "leftAlternate", 0x20) X(rightAlternate, "rightAlternate", 0x40)              \
  X(leftCommand, "leftCommand", 0x8) X(rightCommand, "rightCommand", 0x10)

class VXModifierKeyMaskForCreatingCocoaKeyEvents final : public objc::Object {
 public:
  OBJC_OBJECT

#define VX_DECLARE_MODIFIER_KEY_MASK(member, name, value) static constexpr std::int32_t member = value;
  VX_MODIFIER_KEY_MASKS(VX_DECLARE_MODIFIER_KEY_MASK)
#undef VX_DECLARE_MODIFIER_KEY_MASK
};
