/*
 * Darkens a colour by scaling its sRGB components, and registers that function as a method on
 * NSColor.
 */
#include "Platform/AppKit/ColorShading.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/ColorSpace.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::CategoryRegistration shading{{
    .className = "NSColor",
    .instanceMethods = {{"shadowWithLevel:", [](const Color& self, double level) { return shadowWithLevel(self, level); }}},
}};

}  // namespace

objc::Ref<Color> shadowWithLevel(const Color& color, double level) {
  const auto srgb = color.usingColorSpace(ColorSpace::sRGB());
  if (!srgb) return nullptr;
  // The level becomes the share of colour kept: 0.35 keeps 0.65, 2 keeps 0, and NaN or infinity
  // counts as 0, leaving the colour undarkened.
  const double keep = 1 - (std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0);
  return Color::makeSRGB(srgb->redComponent() * keep, srgb->greenComponent() * keep, srgb->blueComponent() * keep,
                         srgb->alphaComponent());
}

}  // namespace ns
