/*
 * Works on raw bytes: appends them to a file, hashes them, or decodes them as an image to resize
 * or tint. The free functions do the work, and a static registration object exposes the digest and
 * image ones as NSData methods that forward to them. The image functions decode first and return
 * null when that fails, so callers must test the result. Appending reports failure through its
 * ns::Result instead.
 */
#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/Image.h"
#include "Platform/CommonCrypto/Digest.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Each lambda takes the receiver first and then one parameter for each colon in its selector; the
// two must stay in step.
const objc::CategoryRegistration category{{
    .className = "NSData",
    .instanceMethods =
        {
            {"vx_sha1", [](const ns::Data& self) { return vx_sha1(self); }},
            {"vx_md5", [](const ns::Data& self) { return vx_md5(self); }},
            {"vx_md5String", [](const ns::Data& self) { return vx_md5String(self); }},
            {"vx_resizedImageRepresentationWithSize:",
             [](const ns::Data& self, ns::Size size) { return vx_resizedImageRepresentation(self, size); }},
            {"vx_tintedImageRepresentationWithTintColor:",
             [](const ns::Data& self, const objc::Ref<ns::Color>& color) {
               // The free function takes the colour by reference, so a nil colour has to be
               // answered here, with nil.
               return color ? vx_tintedImageRepresentation(self, *color) : nullptr;
             }},
        },
}};

// The platform's code for a URL that names no file.
constexpr std::int64_t FileWriteUnsupportedSchemeError = 518;

// Rec. 709 luma weights, the monochrome filter's measure of brightness.
double luminance(double red, double green, double blue) { return 0.2125 * red + 0.7154 * green + 0.0721 * blue; }

// Clamping comes before the cast so that an out-of-range value cannot wrap around in eight bits.
// Rounding is to nearest: 0.75 gives 191.25, stored as 191.
std::uint8_t sample(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

}  // namespace

ns::Result<void> vx_append(const ns::Data& data, const ns::URL& url) {
  // Checked before the path is used, so a web URL is never mistaken for a local file.
  if (!url.isFileURL())
    return ns::failure(ns::Error::make(ns::CocoaErrorDomain, FileWriteUnsupportedSchemeError,
                                       {{ns::LocalizedDescriptionKey, "The specified URL type isn\u2019t supported."}}));
  return ns::appendDataToFile(data, url.path());
}

std::string vx_sha1(const ns::Data& data) { return ns::hexString(ns::Digest::sha1(data.bytes())); }

ns::Data vx_md5(const ns::Data& data) {
  const auto digest = ns::Digest::md5(data.bytes());
  return ns::Data(digest.data(), digest.size());
}

std::string vx_md5String(const ns::Data& data) { return ns::hexString(ns::Digest::md5(data.bytes())); }

objc::Ref<ns::BitmapImageRep> vx_resizedImageRepresentation(const ns::Data& data, ns::Size size) {
  const auto image = ns::Image::makeWithData(data);
  if (!image) return nullptr;
  constexpr double limit = 9.0e15;  // beyond this a double no longer truncates to an exact integer
  // Must precede the casts below, since converting NaN, infinity or an out-of-range double to an
  // integer is undefined. Small negative sizes pass here and are left to the null check after
  // make.
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || std::abs(size.width) > limit ||
      std::abs(size.height) > limit)
    return nullptr;
  auto bitmap = ns::BitmapImageRep::make(static_cast<std::int64_t>(std::trunc(size.width)),
                                         static_cast<std::int64_t>(std::trunc(size.height)));
  if (!bitmap) return nullptr;
  // The point size keeps the fraction that the pixel count lost: 10.9 x 20.2 points over 10 x 20
  // pixels.
  bitmap->setSize(size);
  image->drawInBitmap(*bitmap);
  return bitmap;
}

objc::Ref<ns::ImageRep> vx_tintedImageRepresentation(const ns::Data& data, const ns::Color& tintColor) {
  const auto source = ns::BitmapImageRep::imageRepWithData(data);
  if (!source) return nullptr;
  auto tinted = ns::BitmapImageRep::make(source->pixelsWide(), source->pixelsHigh());
  tinted->setSize(source->size());

  // Premultiplied samples of the constant tint image, read in sRGB whatever the colour's space.
  const auto srgb = tintColor.usingColorSpace(ns::ColorSpace::sRGB());
  // Some colours, such as patterns, have no sRGB form and so cannot tint.
  if (!srgb) return nullptr;
  const double tintAlpha = srgb->alphaComponent();
  const double tint[] = {srgb->redComponent() * tintAlpha, srgb->greenComponent() * tintAlpha,
                         srgb->blueComponent() * tintAlpha};
  for (std::int64_t y = 0; y < source->pixelsHigh(); ++y) {
    for (std::int64_t x = 0; x < source->pixelsWide(); ++x) {
      const ns::RGBAPixel pixel = source->pixelAt(x, y);
      const double alpha = pixel.alpha / 255.0;
      // Monochrome: the grey of the pixel's luminance times 0.75, at full intensity.
      const double grey = 0.75 * luminance(pixel.red / 255.0, pixel.green / 255.0, pixel.blue / 255.0) * alpha;
      // Multiply compositing of the tint over the grey background, premultiplied.
      const double resultAlpha = tintAlpha + alpha - tintAlpha * alpha;
      // Example: green at half opacity over opaque white has tint (0, 0.5, 0), grey 0.75 and
      // result alpha 1. Red is 0.75 * 0.5 = 0.375, stored as 96; green is 0.5 * 0.75 + 0.75 * 0.5
      // = 0.75, stored as 191.
      double channels[3];
      for (int c = 0; c < 3; ++c)
        channels[c] = tint[c] * grey + tint[c] * (1 - alpha) + grey * (1 - tintAlpha);
      // Undoes the premultiplication before storing. Result alpha is 0 where tint and pixel are
      // both clear, and the test avoids dividing 0 by 0 there.
      const auto straight = [&](double premultiplied) { return sample(resultAlpha > 0 ? premultiplied / resultAlpha : 0); };
      tinted->setPixel(x, y, {straight(channels[0]), straight(channels[1]), straight(channels[2]), sample(resultAlpha)});
    }
  }
  return ns::CIImageRep::make(std::move(tinted));
}
