#pragma once

#include <cstdint>

// A control's state as the platform numbers it.
using VXControlStateValue = std::int64_t;
inline constexpr VXControlStateValue VXControlStateValueOff = 0;
inline constexpr VXControlStateValue VXControlStateValueOn = 1;
inline constexpr VXControlStateValue VXControlStateValueMixed = -1;

// On and mixed are true; off and any other value false.
constexpr bool vx_boolValue(VXControlStateValue state) {
  return state == VXControlStateValueOn || state == VXControlStateValueMixed;
}

// On for true, off for false (the state of a Boolean, as StateValue(boolValue:) makes it).
constexpr VXControlStateValue vx_controlStateValue(bool value) {
  return value ? VXControlStateValueOn : VXControlStateValueOff;
}
