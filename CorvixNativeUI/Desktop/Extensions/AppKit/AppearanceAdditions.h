#pragma once

#include <string>

#include "Platform/AppKit/Appearance.h"

// The framework's one rule for light and dark: the better match of the appearance between the
// light and the dark name, light when it is neither.
std::string vx_nameButOnlyAquaOrDarkAqua(const ns::Appearance& appearance);
bool vx_isDark(const ns::Appearance& appearance);
