#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"

namespace ns {

struct RGBAImageData;

// One pixel, 8 bits per sample, not premultiplied by alpha.
struct RGBAPixel {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const RGBAPixel&, const RGBAPixel&) = default;
};

// A bitmap representation (NSBitmapImageRep) with real pixels: 8-bit RGBA, interleaved, rows from
// the top. A new bitmap's size in points equals its pixel size.
class BitmapImageRep : public ImageRep {
 public:
  // The pixel budget of every bitmap, decoded or made (8192 x 4096 at most, 128 MiB), and the
  // longest side a decoded image may claim: a few bytes of header never cost more.
  static constexpr std::int64_t maximumPixels = std::int64_t{1} << 25;
  static constexpr std::int64_t maximumSide = 16384;

  // A transparent bitmap; nothing for a width or height below 1 or over the budget.
  static objc::Ref<BitmapImageRep> make(std::int64_t pixelsWide, std::int64_t pixelsHigh);
  // Decodes encoded image data (PNG, JPEG, GIF's first frame, TIFF, BMP, a PSD's composite), told
  // apart by its first bytes; nothing when the bytes are not one of them or claim too many pixels.
  static objc::Ref<BitmapImageRep> imageRepWithData(const Data& data);

  OBJC_OBJECT
  std::int64_t pixelsWide() const override { return width_; }
  std::int64_t pixelsHigh() const override { return height_; }

  // The pixels, four bytes each, rows from the top.
  const std::uint8_t* bitmapData() const { return pixels_.data(); }
  std::uint8_t* bitmapData() { return pixels_.data(); }
  RGBAPixel pixelAt(std::int64_t x, std::int64_t y) const;
  void setPixel(std::int64_t x, std::int64_t y, RGBAPixel pixel);

  // Draws the source, pixel for pixel, with its top-left corner at (x, y) counted from the top-left
  // of this bitmap, the source's alpha scaled by the fraction; what falls outside is cut off.
  // Computed premultiplied, so a transparent source pixel changes nothing but under copy.
  void composite(const BitmapImageRep& source, std::int64_t x, std::int64_t y, CompositingOperation operation,
                 double fraction);

  // The PNG encoding, or nothing when encoding fails.
  std::optional<Data> pngData() const;
  // An uncompressed RGBA TIFF with unassociated alpha, or nothing when encoding fails.
  std::optional<Data> tiffData() const;

 private:
  static objc::Ref<BitmapImageRep> fromPNG(const Data& data);
  static objc::Ref<BitmapImageRep> fromDecoded(std::optional<RGBAImageData>&& decoded);

  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace ns
