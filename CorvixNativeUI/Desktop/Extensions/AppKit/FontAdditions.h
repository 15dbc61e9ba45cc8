#pragma once

#include <string>

#include "Platform/AppKit/Font.h"

// The display name (the font name when it has none), ", " and the point size as the shortest text
// that reads back as the same number, always with a fraction, then "pt": "DejaVu Sans, 13.0pt".
std::string vx_humanReadableDescription(const ns::Font& font);
// The width of "W" in the font, laid out with no limit on its size.
double vx_widthOfWCharacter(const ns::Font& font);
