#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/ObjC/Object.h"

// Three 8-bit colour components, made from fractions or from the HTML form "#RRGGBB".
class VXRGBColorComponents final : public objc::Object {
 public:
  VXRGBColorComponents() = default;
  VXRGBColorComponents(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : red_(red), green_(green), blue_(blue) {}

  static objc::Ref<VXRGBColorComponents> make(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::make_shared<VXRGBColorComponents>(red, green, blue);
  }
  // Each fraction times 256, made to fit 0...255 (not-a-number gives 0).
  static objc::Ref<VXRGBColorComponents> withPercentages(double red, double green, double blue);
  // Six hexadecimal digits, either case, between any run of CR, LF, space, tab and "#"; nullptr otherwise.
  static objc::Ref<VXRGBColorComponents> withHTMLColor(std::string_view text);

  OBJC_OBJECT

  std::uint8_t red() const { return red_; }
  std::uint8_t green() const { return green_; }
  std::uint8_t blue() const { return blue_; }
  // "#" and two upper-case hexadecimal digits each for red, green and blue.
  std::string htmlColor() const;

  void initWithRed(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void initWithPercentages(double red, double green, double blue);

 private:
  std::uint8_t red_ = 0;
  std::uint8_t green_ = 0;
  std::uint8_t blue_ = 0;
};
