/*
 * Turns BMP or PSD bytes into an RGBA image with stb_image. The work goes from cheap to costly:
 * format, length, header dimensions, then the pixels, and a failure at any step returns an empty
 * optional.
 */
#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

#include "Platform/AppKit/ImageCodecs.h"

namespace ns {

// stb_image checks the signature itself; its header is read first so that no claim past the pixel
// budget is ever allocated.
std::optional<RGBAImageData> decodeBMPOrPSD(const Data& data) {
  const auto format = imageFormatOf(data);
  if (format != ImageFormat::bmp && format != ImageFormat::psd) return std::nullopt;
  // stb_image takes the length as an int, so the cast below must not overflow.
  if (data.size() > std::size_t{INT_MAX}) return std::nullopt;
  const auto* bytes = data.data();
  const int length = static_cast<int>(data.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) return std::nullopt;
  if (width <= 0 || height <= 0 || !fitsPixelBudget(std::uint64_t(width), std::uint64_t(height))) return std::nullopt;
  // The 4 asks for four channels whatever the file holds; the buffer must be released by
  // stbi_image_free.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(bytes, length, &width, &height, &channels, 4),
                                                         stbi_image_free);
  // The load writes width and height again, so they are checked again before the copy size is
  // derived from them.
  if (!pixels || width <= 0 || height <= 0 || !fitsPixelBudget(std::uint64_t(width), std::uint64_t(height)))
    return std::nullopt;
  RGBAImageData image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  const std::size_t size = std::size_t{image.width} * image.height * 4;
  image.pixels.assign(pixels.get(), pixels.get() + size);
  return image;
}

}  // namespace ns
