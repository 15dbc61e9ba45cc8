#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Base/Data.h"

namespace ns {

// 8-bit RGBA pixels, not premultiplied, interleaved, rows from the top.
struct RGBAImageData {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// Whether the bytes start like a TIFF file (either byte order, classic or big).
bool looksLikeTIFF(const Data& data);

// The first image of a TIFF file, on libtiff; nothing when the bytes are not one, or it claims more
// than 8192 x 4096 pixels or a side above 16384. libtiff's messages are dropped, never printed.
std::optional<RGBAImageData> decodeTIFF(const Data& data);

// An uncompressed RGBA TIFF with unassociated alpha; nothing when libtiff fails.
std::optional<Data> encodeTIFF(const RGBAImageData& image);

}  // namespace ns
