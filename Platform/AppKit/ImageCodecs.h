#pragma once

#include <cstdint>
#include <optional>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/TIFFCodec.h"
#include "Platform/Base/Data.h"

namespace ns {

// The encodings an image is read from, told apart by their first bytes.
enum class ImageFormat { png, jpeg, gif, tiff, bmp, psd, pdf };

// The format the bytes' signature names; nothing for any other bytes.
std::optional<ImageFormat> imageFormatOf(const Data& data);

// Whether a header's claim fits the bitmaps' pixel budget; checked before any pixel is allocated.
constexpr bool fitsPixelBudget(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= std::uint64_t(BitmapImageRep::maximumSide) &&
         height <= std::uint64_t(BitmapImageRep::maximumSide) &&
         width * height <= std::uint64_t(BitmapImageRep::maximumPixels);
}

// A baseline or progressive JPEG on libjpeg, its memory capped and its scans counted.
std::optional<RGBAImageData> decodeJPEG(const Data& data);
// A GIF's first frame on the logical screen, read record by record so later frames are never
// read; its transparent index becomes transparent pixels.
std::optional<RGBAImageData> decodeGIF(const Data& data);
// A BMP, or the composite image of a PSD, on stb_image, sized from its header first.
std::optional<RGBAImageData> decodeBMPOrPSD(const Data& data);

}  // namespace ns
