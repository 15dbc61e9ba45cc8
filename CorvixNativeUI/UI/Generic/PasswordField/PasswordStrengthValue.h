#pragma once

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXPasswordStrength.h"
#include "Platform/ObjC/Value.h"

// A strength that crossed the runtime interface: an integer 0 to 4 is that level, anything else
// (a larger or negative number, a fraction, nil or a non-number) is the weakest, so that a broken
// rating never shows a password as strong.
VXPasswordStrength passwordStrengthOrVeryWeak(const objc::Value& raw);
// The same for a level held natively whose value may lie outside the five.
VXPasswordStrength passwordStrengthOrVeryWeak(VXPasswordStrength strength);
