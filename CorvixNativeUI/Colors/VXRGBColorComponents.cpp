/*
 * Converts between colour fractions, HTML colour texts and three bytes. Both factories end in
 * make() with finished bytes, while the runtime's initializers write into an instance that is
 * already allocated. The HTML reader trims, upper-cases, checks the length and then decodes digit
 * by digit, and the later steps rely on the earlier ones.
 */
#include "CorvixNativeUI/Colors/VXRGBColorComponents.h"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <optional>

#include "CorvixNativeUI/Core/Extensions/CollectionAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The factor is 256, not 255, so 0.5 gives 128 and 0.25 gives 64. A full 1.0 gives 256, which does
// not fit a byte and is held at 255.
std::uint8_t componentFromPercentage(double fraction) { return vx_truncateToFit<std::uint8_t>(fraction * 256.0); }

// Lower-case letters are refused, so the text must go through upperCased() first.
std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// Full Unicode upper-casing, as the platform's strings do: "\u00DF" becomes "SS", "\uFB00" becomes "FF".
std::string upperCased(std::string_view text) {
  auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  std::string result;
  unicode.toUpper(icu::Locale::getRoot()).toUTF8String(result);
  return result;
}

}  // namespace

// A nil or non-text argument to componentsWithHTMLColor: answers nil before the reader is called.
VX_CLASS(VXRGBColorComponents,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithRed:green:blue:", &VXRGBColorComponents::initWithRed},
             {"initWithRedPercentage:greenPercentage:bluePercentage:", &VXRGBColorComponents::initWithPercentages},
             {"red", &VXRGBColorComponents::red},
             {"green", &VXRGBColorComponents::green},
             {"blue", &VXRGBColorComponents::blue},
             {"htmlColor", &VXRGBColorComponents::htmlColor},
         },
         .classMethods = {
             {"componentsWithHTMLColor:",
              [](const objc::Value& text) { return text.string() ? VXRGBColorComponents::withHTMLColor(*text.string()) : nullptr; }},
         });

objc::Ref<VXRGBColorComponents> VXRGBColorComponents::withPercentages(double red, double green, double blue) {
  return make(componentFromPercentage(red), componentFromPercentage(green), componentFromPercentage(blue));
}

objc::Ref<VXRGBColorComponents> VXRGBColorComponents::withHTMLColor(std::string_view text) {
  constexpr std::string_view trimmed = "\r\n \t#";
  const auto first = text.find_first_not_of(trimmed);
  if (first == std::string_view::npos) return nullptr;
  // At least one character is kept here, so the backward search must succeed. In "##FF8000#" the
  // first kept index is 2 and the last 7, giving 7 - 2 + 1 = 6 characters.
  text = text.substr(first, text.find_last_not_of(trimmed) - first + 1);
  // Upper-casing grows texts (ligatures) but never shrinks one of this size to six characters.
  if (text.size() > 24) return nullptr;
  const std::string digits = upperCased(text);
  // The length is tested after upper-casing, since that can change it, and it counts UTF-8 bytes.
  // It must be exactly 6 to match the values array.
  if (digits.size() != 6) return nullptr;
  std::uint8_t values[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const auto digit = hexDigit(digits[i]);
    if (!digit) return nullptr;
    values[i] = *digit;
  }
  // Each pair is a high and a low digit: "0A" gives 0 * 16 + 10 = 10, and "FF" gives 15 * 16 + 15
  // = 255.
  return make(static_cast<std::uint8_t>(values[0] * 16 + values[1]), static_cast<std::uint8_t>(values[2] * 16 + values[3]),
              static_cast<std::uint8_t>(values[4] * 16 + values[5]));
}

std::string VXRGBColorComponents::htmlColor() const { return fmt::format("#{:02X}{:02X}{:02X}", red_, green_, blue_); }

void VXRGBColorComponents::initWithRed(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
}

// Uses the same conversion as withPercentages(), so both ways of making an object agree.
void VXRGBColorComponents::initWithPercentages(double red, double green, double blue) {
  initWithRed(componentFromPercentage(red), componentFromPercentage(green), componentFromPercentage(blue));
}
