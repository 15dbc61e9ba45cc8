#pragma once

#include <cstdint>
#include <string_view>

#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// The platform's string measurement (NSString and NSAttributedString drawing additions).
namespace StringDrawing {

// Lays out the text line by line within the size's width instead of as one line.
inline constexpr std::uint64_t usesLineFragmentOrigin = 1 << 0;
// Points a text is raised above its baseline (lowered when negative).
inline constexpr const char* baselineOffsetAttribute = "NSBaselineOffset";

// The size of the text in the attributes' "NSFont" (the default font without one), on one line.
Size size(std::string_view text, const objc::Dictionary& attributes);
// Its bounds: wrapped at the width with usesLineFragmentOrigin, else one line.
Rect boundingRect(std::string_view text, Size size, std::uint64_t options, const objc::Dictionary& attributes);
Rect boundingRect(const AttributedString& text, Size size, std::uint64_t options);
// Draws the text into the current context (nothing outside a drawing pass) in the font and colour
// ("NSColor", the text colour without one) of its first character; wrapped at the rectangle's width
// with usesLineFragmentOrigin; raised by its first character's baseline offset.
void draw(const AttributedString& text, Rect rect, std::uint64_t options);
// The first character's "NSBaselineOffset", 0 without a finite one.
double baselineOffset(const AttributedString& text);
// The rectangle moved up by the offset in a view whose y runs down when flipped.
Rect raised(Rect rect, double offset, bool flipped);

}  // namespace StringDrawing
}  // namespace ns
