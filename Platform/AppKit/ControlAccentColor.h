#pragma once

#include "Platform/AppKit/Color.h"

namespace ns {

// The user's accent colour (controlAccentColor): the system catalog's, or the one a test set. The
// desktop tells no change of it, so nothing is posted when it changes.
objc::Ref<Color> controlAccentColor();
// Nil returns to the catalog's colour.
void setControlAccentColor(objc::Ref<Color> color);

}  // namespace ns
