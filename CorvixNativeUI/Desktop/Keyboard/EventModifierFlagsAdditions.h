#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCodeWithModifierFlags.h"

// The display titles of the modifiers among the flags, in the fixed order Option, Command,
// Control, Shift; other bits give none.
std::vector<std::string> vx_titles(std::uint64_t flags);

// The flags of the four switches.
std::uint64_t vx_modifierFlagsWith(bool commandDown, bool controlDown, bool optionDown, bool shiftDown);

// The modifier-key state of a keyboard-layout translation: 1 Command, 2 Shift, 8 Option, 16 Control.
std::uint32_t vx_ucModifierFlags(std::uint64_t flags);
