/*
 * Declares a changeable pair of numbers that starts out as zero and zero and whose halves are set
 * independently.
 */
#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// A virtual key code and the event modifier flags that go with it.
class HVKeyCodeWithModifierFlags final : public objc::Object {
 public:
  // Each call returns a new object, so changing one result through its setters leaves the others
  // alone.
  static objc::Ref<HVKeyCodeWithModifierFlags> make(std::uint16_t keyCode, std::uint64_t modifierFlags);
  OBJC_OBJECT

  void initWithKeyCode(std::uint16_t keyCode, std::uint64_t modifierFlags);

  std::uint16_t keyCode() const { return keyCode_; }
  void setKeyCode(std::uint16_t keyCode) { keyCode_ = keyCode; }
  std::uint64_t modifierFlags() const { return modifierFlags_; }
  void setModifierFlags(std::uint64_t modifierFlags) { modifierFlags_ = modifierFlags; }

 private:
  std::uint16_t keyCode_ = 0;
  std::uint64_t modifierFlags_ = 0;
};
