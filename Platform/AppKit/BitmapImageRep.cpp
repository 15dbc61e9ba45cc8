#include "Platform/AppKit/BitmapImageRep.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

// Larger bitmaps are refused rather than allocated.
constexpr std::int64_t maximumPixels = std::int64_t{1} << 28;

}  // namespace

OBJC_CLASS(BitmapImageRep, "NSBitmapImageRep",
         .superclass = "NSImageRep",
         .instanceMethods = {{"representationUsingPNG", &BitmapImageRep::pngData}},
         .classMethods = {{"imageRepWithData:", &BitmapImageRep::imageRepWithData}});

objc::Ref<BitmapImageRep> BitmapImageRep::make(std::int64_t pixelsWide, std::int64_t pixelsHigh) {
  if (pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > maximumPixels / pixelsHigh) return nullptr;
  auto bitmap = std::make_shared<BitmapImageRep>();
  bitmap->width_ = pixelsWide;
  bitmap->height_ = pixelsHigh;
  bitmap->pixels_.assign(static_cast<std::size_t>(pixelsWide * pixelsHigh * 4), 0);
  bitmap->setSize({static_cast<double>(pixelsWide), static_cast<double>(pixelsHigh)});
  return bitmap;
}

objc::Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const Data& data) {
  if (data.empty()) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return nullptr;
  image.format = PNG_FORMAT_RGBA;
  auto bitmap = make(image.width, image.height);
  if (!bitmap) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, bitmap->pixels_.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return bitmap;
}

RGBAPixel BitmapImageRep::pixelAt(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) fatal("BitmapImageRep: pixel outside the bitmap");
  const auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

void BitmapImageRep::setPixel(std::int64_t x, std::int64_t y, RGBAPixel pixel) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) fatal("BitmapImageRep: pixel outside the bitmap");
  auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
  p[0] = pixel.red;
  p[1] = pixel.green;
  p[2] = pixel.blue;
  p[3] = pixel.alpha;
}

void BitmapImageRep::drawScaled(const BitmapImageRep& source) {
  const double scaleX = static_cast<double>(source.width_) / static_cast<double>(width_);
  const double scaleY = static_cast<double>(source.height_) / static_cast<double>(height_);
  // Interpolated premultiplied, so transparent pixels lend no colour to their neighbours.
  const auto premultiplied = [&](std::int64_t x, std::int64_t y, int channel) {
    const auto pixel = source.pixelAt(std::clamp<std::int64_t>(x, 0, source.width_ - 1),
                                      std::clamp<std::int64_t>(y, 0, source.height_ - 1));
    const double alpha = pixel.alpha / 255.0;
    const std::uint8_t samples[] = {pixel.red, pixel.green, pixel.blue};
    return channel == 3 ? alpha : samples[channel] / 255.0 * alpha;
  };
  for (std::int64_t y = 0; y < height_; ++y) {
    const double sy = (static_cast<double>(y) + 0.5) * scaleY - 0.5;
    const auto y0 = static_cast<std::int64_t>(std::floor(sy));
    const double fy = sy - static_cast<double>(y0);
    for (std::int64_t x = 0; x < width_; ++x) {
      const double sx = (static_cast<double>(x) + 0.5) * scaleX - 0.5;
      const auto x0 = static_cast<std::int64_t>(std::floor(sx));
      const double fx = sx - static_cast<double>(x0);
      double values[4];
      for (int c = 0; c < 4; ++c) {
        const double top = premultiplied(x0, y0, c) * (1 - fx) + premultiplied(x0 + 1, y0, c) * fx;
        const double bottom = premultiplied(x0, y0 + 1, c) * (1 - fx) + premultiplied(x0 + 1, y0 + 1, c) * fx;
        values[c] = top * (1 - fy) + bottom * fy;
      }
      const double alpha = values[3];
      const auto sample = [&](double premultipliedValue) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(alpha > 0 ? premultipliedValue / alpha : 0.0, 0.0, 1.0) * 255));
      };
      setPixel(x, y, {sample(values[0]), sample(values[1]), sample(values[2]),
                      static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))});
    }
  }
}

std::optional<Data> BitmapImageRep::pngData() const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels_.data(), 0, nullptr)) return std::nullopt;
  bytes.resize(size);
  return Data(std::move(bytes));
}

}  // namespace ns
