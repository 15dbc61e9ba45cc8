#pragma once

#include "Platform/AppKit/Color.h"

namespace ns {

// The colour blended toward black by the level (taken into 0 to 1) in sRGB, its alpha kept
// (NSColor's shadowWithLevel:); nothing for a colour without an sRGB form (a pattern).
objc::Ref<Color> shadowWithLevel(const Color& color, double level);

}  // namespace ns
