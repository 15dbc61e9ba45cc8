#pragma once

#include "Platform/AppKit/Popover.h"

// Whether the popover shows dark, by the framework's rule (vx_isDark). Main thread only.
bool vx_hasDarkEffectiveAppearance(const ns::Popover& popover);
