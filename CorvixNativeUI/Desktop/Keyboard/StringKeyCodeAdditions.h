#pragma once

#include <string_view>

#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCodeWithModifierFlags.h"

// The first key code and modifiers that type the text in the current keyboard layout, or nothing.
objc::Ref<VXKeyCodeWithModifierFlags> vx_keyCode(std::string_view text);
