/*
 * Decodes the first image of a GIF held in memory into RGBA pixels the size of its screen.
 * decodeGIF lets giflib pull bytes through readFromMemory, walks the records up to the first image
 * descriptor while noting the transparent index, then reads the frame line by line in the order
 * rowOrder gives. A giflib error on the way yields nothing rather than a partial image. Frames
 * after the first are not read.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Platform/AppKit/ImageCodecs.h"

namespace ns {
namespace {

// Borrows the bytes, which must outlive the decoding. The offset never passes the size, so the
// subtraction in readFromMemory cannot wrap.
struct MemorySource {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t offset = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (length <= 0) return 0;
  // Near the end this returns fewer bytes than asked for, which is how giflib notices that the
  // data is cut short.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), source->size - source->offset);
  std::memcpy(out, source->bytes + source->offset, count);
  source->offset += count;
  return static_cast<int>(count);
}

struct GIFCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The transparent colour index a graphic control extension names, or -1.
int transparentIndexOf(GifFileType* gif, int code, GifByteType* extension) {
  // The result -2 means that reading failed, which the caller must tell apart from -1, no
  // transparent colour.
  int transparent = -1;
  while (extension) {
    GraphicsControlBlock control;
    // The first byte of a block is its length, and the contents follow it.
    if (code == GRAPHICS_EXT_FUNC_CODE && DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK)
      transparent = control.TransparentColor;
    // Every block of the extension has to be consumed, whatever its kind, or giflib would not
    // stand at the next record.
    if (DGifGetExtensionNext(gif, &extension) != GIF_OK) return -2;
    // Later blocks continue the extension and must not be parsed as a new graphic control.
    code = CONTINUE_EXT_FUNC_CODE;
  }
  return transparent;
}

// The frame's rows, in file order, mapped to their places on the screen.
std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // For a height of 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9, so each row
  // comes exactly once.
  constexpr int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  return order;
}

}  // namespace

std::optional<RGBAImageData> decodeGIF(const Data& data) {
  // Declared before the handle so that it outlives it: giflib keeps a pointer to it as user data.
  MemorySource source{data.data(), data.size()};
  int error = 0;
  const std::unique_ptr<GifFileType, GIFCloser> gif(DGifOpen(&source, readFromMemory, &error));
  if (!gif) return std::nullopt;
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return std::nullopt;
    // The file ended before any image, so there is nothing to show.
    if (record == TERMINATE_RECORD_TYPE) return std::nullopt;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif.get(), &code, &extension) != GIF_OK) return std::nullopt;
      const int named = transparentIndexOf(gif.get(), code, extension);
      if (named == -2) return std::nullopt;
      if (named >= 0) transparent = named;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return std::nullopt;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
    break;
  }

  const GifImageDesc& frame = gif->Image;
  // A frame's own palette takes precedence over the screen's.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return std::nullopt;
  // A screen of no size is the frame's own.
  const std::uint64_t width = gif->SWidth > 0 ? std::uint64_t(gif->SWidth) : std::uint64_t(frame.Left + frame.Width);
  const std::uint64_t height = gif->SHeight > 0 ? std::uint64_t(gif->SHeight) : std::uint64_t(frame.Top + frame.Height);
  // Both sizes are checked before anything is allocated: the screen decides the pixel buffer, the
  // frame decides the line buffer and the row order, and either may be the larger.
  if (!fitsPixelBudget(width, height) || !fitsPixelBudget(std::uint64_t(frame.Width), std::uint64_t(frame.Height)))
    return std::nullopt;

  RGBAImageData image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  // Zero is transparent black, so parts of the screen that the frame does not cover stay clear.
  image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  for (const int y : rowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) return std::nullopt;
    const std::uint64_t row = std::uint64_t(frame.Top) + std::uint64_t(y);
    // The line had to be read anyway, since lines follow each other in the compressed stream.
    // Interlaced rows can also return to the screen: with a screen of 5 rows, row 8 is skipped but
    // row 4 comes next.
    if (row >= image.height) continue;
    for (int x = 0; x < frame.Width; ++x) {
      const std::uint64_t column = std::uint64_t(frame.Left) + std::uint64_t(x);
      const int index = line[static_cast<std::size_t>(x)];
      // Pixels outside the screen, transparent ones and indices past the palette stay clear.
      if (column >= image.width || index == transparent || index >= colours->ColorCount) continue;
      const GifColorType& colour = colours->Colors[index];
      std::uint8_t* pixel = image.pixels.data() + (row * image.width + column) * 4;
      pixel[0] = colour.Red;
      pixel[1] = colour.Green;
      pixel[2] = colour.Blue;
      pixel[3] = 255;
    }
  }
  return image;
}

}  // namespace ns
