/*
 * Describes a font in words and measures its "W", as functions and as selectors on NSFont. Both
 * only read the font.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontAdditions.h"

#include <charconv>
#include <limits>

#include "Platform/AppKit/StringDrawing.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSFont",
    .instanceMethods =
        {
            {"vx_humanReadableDescription", [](const ns::Font& self) { return vx_humanReadableDescription(self); }},
            {"vx_widthOfWCharacter", [](const ns::Font& self) { return vx_widthOfWCharacter(self); }},
        },
}};

}  // namespace

std::string vx_humanReadableDescription(const ns::Font& font) {
  char digits[64];
  // Without a precision to_chars writes the shortest exact text: 12.5 gives "12.5", and 13 gives
  // "13", which then needs the ".0" below. A number too long for the buffer reports an error, and
  // to_string takes over.
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), font.pointSize(), std::chars_format::fixed);
  std::string size = error == std::errc() ? std::string(digits, end) : std::to_string(font.pointSize());
  if (size.find('.') == std::string::npos) size += ".0";
  const std::string& name = font.displayName().empty() ? font.fontName() : font.displayName();
  return name + ", " + size + "pt";
}

double vx_widthOfWCharacter(const ns::Font& font) {
  // The largest finite number for both sides keeps the layout from wrapping the letter.
  constexpr double largest = std::numeric_limits<double>::max();
  return ns::StringDrawing::boundingRect("W", {largest, largest}, ns::StringDrawing::usesLineFragmentOrigin,
                                         {{"NSFont", objc::Value(font.self())}})
      .size.width;
}
