/*
 * Paints small availability images pixel by pixel, choosing a ring or a filled dot from the name
 * and testing each pixel's distance from the centre.
 */
#include "Platform/AppKit/StatusImages.h"

#include <cmath>
#include <optional>

namespace ns {
namespace {

constexpr std::int64_t side = 16;
constexpr double outer = 6.5;
constexpr double ringWidth = 1.5;

std::optional<RGBAPixel> dotColour(std::string_view name) {
  if (name == ImageNameStatusPartiallyAvailable) return RGBAPixel{255, 199, 0, 255};
  if (name == ImageNameStatusAvailable) return RGBAPixel{40, 200, 64, 255};
  if (name == ImageNameStatusUnavailable) return RGBAPixel{255, 59, 48, 255};
  return std::nullopt;
}

}  // namespace

objc::Ref<BitmapImageRep> drawStatusImage(std::string_view name) {
  const bool ring = name == ImageNameStatusNone;
  const auto colour = dotColour(name);
  if (!ring && !colour) return nullptr;
  const RGBAPixel grey{142, 142, 147, 255};
  auto image = BitmapImageRep::make(side, side);
  for (std::int64_t y = 0; y < side; ++y)
    for (std::int64_t x = 0; x < side; ++x) {
      // Measured from the pixel's middle to the image centre at 8: pixel (2, 8) is about 5.5 away
      // and is painted in both shapes, while (3, 8), about 4.5 away, stays clear in a ring.
      const double distance = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
      if (distance > outer) continue;
      if (ring && distance < outer - ringWidth) continue;
      image->setPixel(x, y, ring ? grey : *colour);
    }
  return image;
}

}  // namespace ns
