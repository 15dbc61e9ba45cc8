/*
 * Defines the shared colour spaces, their Objective-C methods and the curves between encoded
 * components and linear light. Going through toLinear of one space and fromLinear of another
 * re-encodes a component. Both pick the curve in the same order, an explicit gamma first and then
 * the model's own, so they stay inverses.
 */
#include "Platform/AppKit/ColorSpace.h"

#include <cmath>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ColorSpace, "NSColorSpace",
           .instanceMethods =
               {
                   objc::unavailableInit(),
                   {"localizedName", &ColorSpace::localizedName},
                   {"colorSpaceModel", [](const ColorSpace& s) { return static_cast<std::int64_t>(s.colorSpaceModel()); }},
                   {"numberOfColorComponents", &ColorSpace::numberOfColorComponents},
               },
           .classMethods = {
               {"sRGBColorSpace", &ColorSpace::sRGB},
               {"extendedSRGBColorSpace", &ColorSpace::extendedSRGB},
               {"genericGamma22GrayColorSpace", &ColorSpace::genericGamma22Gray},
               {"extendedGenericGamma22GrayColorSpace", &ColorSpace::extendedGenericGamma22Gray},
               {"genericRGBColorSpace", &ColorSpace::genericRGB},
           });

// Built on first use and then shared, so callers can compare spaces by pointer.
const objc::Ref<ColorSpace>& ColorSpace::sRGB() {
  static const auto space = std::make_shared<ColorSpace>("sRGB IEC61966-2.1", Model::rgb, false);
  return space;
}

const objc::Ref<ColorSpace>& ColorSpace::extendedSRGB() {
  static const auto space = std::make_shared<ColorSpace>("Extended sRGB", Model::rgb, true);
  return space;
}

const objc::Ref<ColorSpace>& ColorSpace::genericGamma22Gray() {
  static const auto space = std::make_shared<ColorSpace>("Generic Gray Gamma 2.2 Profile", Model::gray, false);
  return space;
}

const objc::Ref<ColorSpace>& ColorSpace::extendedGenericGamma22Gray() {
  static const auto space = std::make_shared<ColorSpace>("Extended Gray", Model::gray, true);
  return space;
}

const objc::Ref<ColorSpace>& ColorSpace::genericRGB() {
  // The explicit gamma takes precedence over the sRGB curve and makes sharesCurveWith false
  // against the other RGB spaces, whose gamma is 0.
  static const auto space = std::make_shared<ColorSpace>("Generic RGB colorspace", Model::rgb, false, 1.8);
  return space;
}

double ColorSpace::toLinear(double component) const {
  // The power is taken of the magnitude, since std::pow gives NaN for a negative base with a
  // fractional exponent; copysign restores the sign. A component of 0.5 gives about 0.214 on the
  // sRGB curve, 0.218 on gamma 2.2 and 0.287 on gamma 1.8.
  const double magnitude = std::abs(component);
  double linear;
  if (gamma_ > 0)
    linear = std::pow(magnitude, gamma_);
  else if (model_ == Model::gray)
    linear = std::pow(magnitude, 2.2);
  else
    linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
  return std::copysign(linear, component);
}

double ColorSpace::fromLinear(double linear) const {
  // Inverts toLinear branch by branch, so a change to one needs its match in the other. The sRGB
  // cutoffs correspond: 0.0031308 * 12.92 is about 0.04045.
  const double magnitude = std::abs(linear);
  double component;
  if (gamma_ > 0)
    component = std::pow(magnitude, 1 / gamma_);
  else if (model_ == Model::gray)
    component = std::pow(magnitude, 1 / 2.2);
  else
    component = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(component, linear);
}

}  // namespace ns
