/*
 * Decodes image bytes into 8-bit RGBA bitmaps, blends one bitmap onto another and encodes the
 * pixels again. The leading bytes pick a decoder: PNG is read here through libpng, the other
 * raster formats come back from their codecs as finished pixel buffers. Both paths obtain their
 * bitmap from make(), which enforces the pixel budget and sets the size in points. Pixels are
 * stored with straight alpha, so compositing premultiplies on reading and divides again before
 * writing.
 */
#include "Platform/AppKit/BitmapImageRep.h"

#include <png.h>

#include <csetjmp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/AppKit/ImageCodecs.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

// The image data's chunks are bounded on their own.
constexpr png_alloc_size_t maximumChunkBytes = 8 << 20;
constexpr png_uint_32 maximumAncillaryChunks = 128;

// A read cursor over bytes it does not own; they must outlive the decoding. The offset never
// passes the size, which keeps the subtraction in readFromMemory from wrapping around.
struct PNGSource {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to the offset, which could overflow. With 100
  // bytes and the offset at 90, a request for 20 exceeds the remaining 10, and png_error leaves
  // through failDecoding without returning.
  if (length > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->bytes + source->offset, length);
  source->offset += length;
}

[[noreturn]] void failDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// Owns what a failed decoding must release. A longjmp out of libpng runs no destructors for the
// frames it skips, so the bitmap and the row table live here, on the heap, and are freed when
// fromPNG returns.
struct PNGReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  objc::Ref<BitmapImageRep> bitmap;
  std::vector<png_bytep> rows;
  ~PNGReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

OBJC_CLASS(BitmapImageRep, "NSBitmapImageRep",
         .superclass = "NSImageRep",
         .instanceMethods = {{"representationUsingPNG", &BitmapImageRep::pngData},
                             {"TIFFRepresentation", &BitmapImageRep::tiffData}},
         .classMethods = {{"imageRepWithData:", &BitmapImageRep::imageRepWithData}});

objc::Ref<BitmapImageRep> BitmapImageRep::make(std::int64_t pixelsWide, std::int64_t pixelsHigh) {
  // Dividing the budget avoids overflowing a product of two large sides. For a height of 4096 the
  // quotient is 8192, so a width of 8192 passes and 8193 is refused. Past this line the byte count
  // is at most 134,217,728.
  if (pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > maximumPixels / pixelsHigh) return nullptr;
  auto bitmap = std::make_shared<BitmapImageRep>();
  bitmap->width_ = pixelsWide;
  bitmap->height_ = pixelsHigh;
  bitmap->pixels_.assign(static_cast<std::size_t>(pixelsWide * pixelsHigh * 4), 0);
  bitmap->setSize({static_cast<double>(pixelsWide), static_cast<double>(pixelsHigh)});
  return bitmap;
}

objc::Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const Data& data) {
  const auto format = imageFormatOf(data);
  if (!format) return nullptr;
  switch (*format) {
    case ImageFormat::png: return fromPNG(data);
    case ImageFormat::jpeg: return fromDecoded(decodeJPEG(data));
    case ImageFormat::gif: return fromDecoded(decodeGIF(data));
    case ImageFormat::tiff: return fromDecoded(decodeTIFF(data));
    case ImageFormat::bmp:
    case ImageFormat::psd: return fromDecoded(decodeBMPOrPSD(data));
    case ImageFormat::pdf: return nullptr;
  }
  return nullptr;
}

// Decoded with libpng's limits on size, chunk count and chunk memory; any error unwinds to the
// jump point with nothing left allocated but what the reader owns.
objc::Ref<BitmapImageRep> BitmapImageRep::fromPNG(const Data& data) {
  // The length is tested first because the signature comparison reads eight bytes.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return nullptr;
  PNGSource source{data.data(), data.size()};
  const auto reader = std::make_unique<PNGReader>();
  reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, ignoreWarning);
  if (!reader->png) return nullptr;
  reader->info = png_create_info_struct(reader->png);
  if (!reader->info) return nullptr;
  // Errors raised by the libpng calls below come back here with a non-zero value. The reader
  // pointer was set before this point and does not change afterwards, so it is still valid after
  // the jump and its destructor cleans up.
  if (setjmp(png_jmpbuf(reader->png))) return nullptr;
  png_structp png = reader->png;
  png_infop info = reader->info;
  // The limits must be in place before png_read_info, which parses the header and the chunks ahead
  // of the image data.
  png_set_user_limits(png, maximumSide, maximumSide);
  png_set_chunk_cache_max(png, maximumAncillaryChunks);
  png_set_chunk_malloc_max(png, maximumChunkBytes);
  png_set_read_fn(png, &source, readFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // The side limit alone would admit 16384 x 16384, eight times the budget. A 16384 x 2048 image
  // fits exactly.
  if (std::int64_t{width} * height > maximumPixels) return nullptr;

  const int colorType = png_get_color_type(png, info);
  // The transformations from here on bring each colour type to four 8-bit channels: 16-bit samples
  // are cut to 8, palette and gray become RGB, and samples below 8 bits are widened. Alpha comes
  // from the file's own channel, from its tRNS transparency, or, when it has neither, from an
  // opaque filler byte after the colour.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (png_get_bit_depth(png, info) < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  // Has to precede the update below; it lets png_read_image run the passes of an interlaced file.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Libpng writes straight into the bitmap's rows, so a row must be exactly four bytes per pixel,
  // 12 bytes for a width of 3. Any other layout would write past the row or leave gaps.
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) return nullptr;

  reader->bitmap = make(width, height);
  if (!reader->bitmap) return nullptr;
  reader->rows.resize(height);
  // The row pointers lead into the pixel vector, which must not be resized until reading is over.
  for (png_uint_32 y = 0; y < height; ++y)
    reader->rows[y] = reader->bitmap->pixels_.data() + std::size_t{y} * width * 4;
  png_read_image(png, reader->rows.data());
  // Reads on to the end of the file, so data cut off after the last pixel row still fails the
  // whole decoding.
  png_read_end(png, nullptr);
  return std::move(reader->bitmap);
}

RGBAPixel BitmapImageRep::pixelAt(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) fatal("BitmapImageRep: pixel outside the bitmap");
  // In a bitmap 10 pixels wide, (3, 2) is pixel 23 and starts at byte 92.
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

objc::Ref<BitmapImageRep> BitmapImageRep::fromDecoded(std::optional<RGBAImageData>&& decoded) {
  // The buffer must match the claimed sides exactly, since pixelAt and setPixel compute offsets
  // from the sides alone. Zero sides with no pixels pass this test but are refused by make().
  if (!decoded || decoded->pixels.size() != std::size_t{decoded->width} * decoded->height * 4) return nullptr;
  auto bitmap = make(decoded->width, decoded->height);
  if (!bitmap) return nullptr;
  bitmap->pixels_ = std::move(decoded->pixels);
  return bitmap;
}

void BitmapImageRep::composite(const BitmapImageRep& source, std::int64_t x, std::int64_t y,
                               CompositingOperation operation, double fraction) {
  const double opacity = std::clamp(fraction, 0.0, 1.0);
  // The loops cover just the overlap. A source 8 wide placed at x = -3 on a bitmap 10 wide fills
  // columns 0 to 4 from source columns 3 to 7.
  const std::int64_t fromX = std::max<std::int64_t>(0, x), toX = std::min(width_, x + source.width_);
  const std::int64_t fromY = std::max<std::int64_t>(0, y), toY = std::min(height_, y + source.height_);
  for (std::int64_t row = fromY; row < toY; ++row) {
    for (std::int64_t column = fromX; column < toX; ++column) {
      const RGBAPixel s = source.pixelAt(column - x, row - y);
      const RGBAPixel d = pixelAt(column, row);
      const double sa = s.alpha / 255.0 * opacity, da = d.alpha / 255.0;
      const double sc[] = {s.red / 255.0 * sa, s.green / 255.0 * sa, s.blue / 255.0 * sa};
      const double dc[] = {d.red / 255.0 * da, d.green / 255.0 * da, d.blue / 255.0 * da};
      double ra = 0;
      double rc[3] = {};
      switch (operation) {
        case CompositingOperation::copy:
          ra = sa;
          for (int c = 0; c < 3; ++c) rc[c] = sc[c];
          break;
        case CompositingOperation::sourceOver:
          // Opaque red at a fraction of 0.5 over opaque blue gives alpha 0.5 + 1 * 0.5 = 1 and the
          // colour (0.5, 0, 0.5), stored as 128, 0, 128.
          ra = sa + da * (1 - sa);
          for (int c = 0; c < 3; ++c) rc[c] = sc[c] + dc[c] * (1 - sa);
          break;
        case CompositingOperation::plusDarker:
          ra = std::min(1.0, sa + da);
          // Adds up how far each side falls short of white. Opaque samples of 0.6 and 0.7 lack 0.4
          // and 0.3, which leaves 0.3; sums below zero stop at black.
          for (int c = 0; c < 3; ++c) rc[c] = std::max(0.0, ra - (sa - sc[c]) - (da - dc[c]));
          break;
      }
      // Returns to straight alpha. A fully transparent result gets zero colour, which avoids
      // dividing by zero.
      const auto straight = [ra](double premultiplied) {
        return static_cast<std::uint8_t>(std::lround(ra > 0 ? std::clamp(premultiplied / ra, 0.0, 1.0) * 255 : 0.0));
      };
      setPixel(column, row, {straight(rc[0]), straight(rc[1]), straight(rc[2]),
                             static_cast<std::uint8_t>(std::lround(std::clamp(ra, 0.0, 1.0) * 255))});
    }
  }
}

std::optional<Data> BitmapImageRep::tiffData() const {
  return encodeTIFF({static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), pixels_});
}

std::optional<Data> BitmapImageRep::pngData() const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call has no buffer and only reports the size needed; the second writes. A row stride
  // of 0 lets libpng derive it from the width.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels_.data(), 0, nullptr)) return std::nullopt;
  // Trims the buffer to the length the second call reports.
  bytes.resize(size);
  return Data(std::move(bytes));
}

}  // namespace ns
