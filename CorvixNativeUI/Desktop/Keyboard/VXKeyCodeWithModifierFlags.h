#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// The platform's keyboard modifier flags that go with a key code.
inline constexpr std::uint64_t VXModifierFlagShift = 0x20000;
inline constexpr std::uint64_t VXModifierFlagControl = 0x40000;
inline constexpr std::uint64_t VXModifierFlagOption = 0x80000;
inline constexpr std::uint64_t VXModifierFlagCommand = 0x100000;

// An immutable pair of a virtual key code and the modifier flags that go with it.
class VXKeyCodeWithModifierFlags final : public objc::Object {
 public:
  static objc::Ref<VXKeyCodeWithModifierFlags> make(std::uint16_t keyCode, std::uint64_t modifierFlags);

  OBJC_OBJECT
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override { return (std::uint64_t{keyCode_} << 32) ^ modifierFlags_; }

  std::uint16_t keyCode() const { return keyCode_; }
  std::uint64_t modifierFlags() const { return modifierFlags_; }

  // The runtime's initWithKeyCode:modifierFlags: on an allocated instance.
  void initWithKeyCode(std::uint16_t keyCode, std::uint64_t modifierFlags);

 private:
  std::uint16_t keyCode_ = 0;
  std::uint64_t modifierFlags_ = 0;
};
