/*
 * Converts colours to and from hexadecimal text and looks up a view's line colours. Reading scans
 * the text into one 32-bit number, then lets the character count decide how that number is cut
 * into components; writing converts to sRGB, checks the range and formats bytes. Failures travel
 * as ns::Result errors, which the selectors ending in "error:" pass on.
 */
#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/AppKit/ColorSpace.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Send.h"

namespace {

using ColorRef = objc::Ref<ns::Color>;

// Nil text is read as empty, which holds no digit and so ends in the scan error.
ns::Result<ColorRef> colorOfText(const std::optional<std::string>& text) { return vx_colorWithHexString(text.value_or("")); }

const objc::CategoryRegistration category{{
    .className = "NSColor",
    .instanceMethods = {
        // On an allocated colour: the colour read replaces it, as an initializer may.
        {"vx_initWithHexString:error:", [](const ns::Color&, const std::optional<std::string>& text) { return colorOfText(text); }},
        {"vx_hexStringIncludingAlpha:error:",
         [](const ns::Color& self, bool includingAlpha) { return vx_hexStringIncludingAlpha(self, includingAlpha); }},
    },
    .classMethods = {
        {"vx_initWithHexString:error:", &colorOfText},
        {"vx_colorWithHexString:error:", &colorOfText},
        {"vx_activeLineColorForView:", &vx_activeLineColorForView},
        {"vx_inactiveLineColorForView:", &vx_inactiveLineColorForView},
    },
}};

bool isScannerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Gives -1 for a character that is no hexadecimal digit; callers test for that before using the
// value.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The platform scanner's scanHexInt: with its default settings; a number too large reads as the
// largest one, as the scanner answers it.
std::optional<std::uint32_t> scanHexInt(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isScannerSpace(text[at])) ++at;
  // The prefix is skipped only when a digit follows it. In "0xG" the scan reads the 0 and stops at
  // the x, giving 0 instead of failing.
  if (text.size() - at > 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') && hexDigit(text[at + 2]) >= 0)
    at += 2;
  std::uint64_t value = 0;
  bool scanned = false;
  for (; at < text.size() && hexDigit(text[at]) >= 0; ++at) {
    scanned = true;
    // Capping at each step keeps the sum within 64 bits however long the text is; once the largest
    // value is reached, further digits leave it there.
    value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(hexDigit(text[at])), UINT32_MAX);
  }
  if (!scanned) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The component of `bits` bits that lies `shift` bits up in the number, as a fraction of its largest value.
double component(std::uint32_t value, int shift, int bits) {
  // bits must stay below 32 for the shift to be defined. With 8 bits the divisor is 255, so 0x80
  // gives 128/255; with 4 bits it is 15.
  const std::uint32_t largest = (1u << bits) - 1;
  return static_cast<double>((value >> shift) & largest) / largest;
}

}  // namespace

ns::Result<objc::Ref<ns::Color>> vx_colorWithHexString(std::string_view text) {
  // Only one "#" is removed: "##FFF" keeps the second, and the scan fails on it.
  if (text.starts_with('#')) text.remove_prefix(1);
  const auto value = scanHexInt(text);
  if (!value) return ns::failure(vx_errorWithDescription(fmt::format("Scan {} error", text)));
  // The count is of the whole remaining text, including a "0x", spaces or characters the scan
  // stopped at. "12G" scans as 0x12 but counts as three, giving red 0, green 1/15 and blue 2/15.
  switch (ns::text::graphemeClusters(text).size()) {
    case 3: return ns::Color::make(component(*value, 8, 4), component(*value, 4, 4), component(*value, 0, 4), 1);
    case 4:
      return ns::Color::make(component(*value, 12, 4), component(*value, 8, 4), component(*value, 4, 4),
                             component(*value, 0, 4));
    case 6: return ns::Color::make(component(*value, 16, 8), component(*value, 8, 8), component(*value, 0, 8), 1);
    case 8:
      return ns::Color::make(component(*value, 24, 8), component(*value, 16, 8), component(*value, 8, 8),
                             component(*value, 0, 8));
    default:
      return ns::failure(vx_errorWithDescription(fmt::format(
          "Invalid RGB string from {}, number of characters after '#' should be either 3, 4, 6 or 8", text)));
  }
}

ns::Result<std::string> vx_hexStringIncludingAlpha(const ns::Color& color, bool includingAlpha) {
  // Conversion comes before the range check, since the limits of 0 and 1 apply to the sRGB
  // components.
  const auto srgb = color.usingColorSpace(ns::ColorSpace::sRGB());
  if (!srgb) return ns::failure(vx_errorWithDescription("Unable to convert color to the sRGB colorspace"));
  const double red = srgb->redComponent(), green = srgb->greenComponent(), blue = srgb->blueComponent();
  // Written as a negated range test so that not-a-number fails too, before it could reach the
  // rounding.
  for (const double c : {red, green, blue})
    if (!(c >= 0 && c <= 1)) return ns::failure(vx_errorWithDescription("Unable to output hex string for wide display color"));
  const auto byte = [](double c) { return static_cast<unsigned>(std::lround(c * 255)); };
  if (includingAlpha) {
    // Alpha outside the range is clamped rather than refused, which keeps it within two digits.
    const double alpha = std::clamp(srgb->alphaComponent(), 0.0, 1.0);
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(red), byte(green), byte(blue), byte(alpha));
  }
  return fmt::format("#{:02X}{:02X}{:02X}", byte(red), byte(green), byte(blue));
}

// The line colours are the view additions' properties, read as messages.
objc::Ref<ns::Color> vx_activeLineColorForView(const objc::Ref<ns::View>& view) {
  // Sent by selector name, so this code needs no include of the view additions.
  return objc::send<objc::Ref<ns::Color>>(view, "vx_activeLineColor");
}

objc::Ref<ns::Color> vx_inactiveLineColorForView(const objc::Ref<ns::View>& view) {
  return objc::send<objc::Ref<ns::Color>>(view, "vx_inactiveLineColor");
}
