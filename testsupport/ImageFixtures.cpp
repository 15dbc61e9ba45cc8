/*
 * Encodes small bitmaps as image files in memory and can make such a file claim other dimensions.
 * JPEG, GIF and PDF go through their libraries, while BMP and PSD are laid out field by field with
 * the byte helpers. The GIF and PDF libraries hand their output to callbacks that append to a byte
 * vector, which is complete only once the library has closed its file or surface. The claimed-size
 * function patches a copy at each format's fixed offsets or after a short search.
 */
#include "testsupport/ImageFixtures.h"

// libjpeg's header needs FILE declared first.
#include <cstdio>

#include <cairo-pdf.h>
#include <cairo.h>
#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace fixtures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the lowest `count` bytes, least significant first: 54 in 4 bytes gives 36 00 00 00 in
// hex. Higher bytes are dropped.
void putLittle(Bytes& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBig(Bytes& out, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Overwrites in place, most significant byte first. A field that runs past the end throws
// std::out_of_range instead of growing the file.
void setBig(Bytes& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
}

void setLittle(Bytes& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xffffffff;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

int writeToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  // giflib takes a count other than the one it asked for as a failed write.
  return length;
}

cairo_status_t appendPDF(void* closure, const unsigned char* bytes, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), bytes, bytes + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

objc::Ref<ns::BitmapImageRep> solidBitmap(std::int64_t width, std::int64_t height, ns::RGBAPixel colour) {
  auto bitmap = ns::BitmapImageRep::make(width, height);
  for (std::int64_t y = 0; y < height; ++y)
    for (std::int64_t x = 0; x < width; ++x) bitmap->setPixel(x, y, colour);
  return bitmap;
}

ns::Data jpegFile(const ns::BitmapImageRep& bitmap, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be set before jpeg_create_compress, which can already report through
  // it. Its standard handler ends the process on a fatal error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(bitmap.pixelsWide());
  info.image_height = static_cast<JDIMENSION>(bitmap.pixelsHigh());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on in_color_space and would overwrite later settings, so the colour space
  // comes before this call and quality, sampling and progression after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // No chroma subsampling, so that single pixels keep their colour.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows are read as packed, four bytes a pixel. jpeg_write_scanlines advances next_scanline,
    // which ends the loop.
    auto* row = const_cast<std::uint8_t*>(bitmap.bitmapData()) + std::size_t{info.next_scanline} * bitmap.pixelsWide() * 4;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and size are final only after jpeg_finish_compress. As buffer began null, libjpeg
  // allocated it with malloc, so it is copied here and then freed.
  ns::Data file(Bytes(buffer, buffer + size));
  std::free(buffer);
  return file;
}

ns::Data gifFile(const ns::BitmapImageRep& bitmap, const ns::BitmapImageRep* laterFrame) {
  const auto width = static_cast<int>(bitmap.pixelsWide()), height = static_cast<int>(bitmap.pixelsHigh());
  // Index 0 is the transparent one.
  std::vector<GifColorType> colours{{0, 0, 0}};
  std::map<std::uint32_t, GifPixelType> indexOf;
  bool transparent = false;
  // Frames share one palette, so a colour keeps its index across them. A later frame is read at
  // the first one's size and must be at least as large. Only alpha 0 becomes transparent; partial
  // alpha is dropped.
  const auto indicesOf = [&](const ns::BitmapImageRep& frame) {
    std::vector<GifPixelType> indices;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto p = frame.pixelAt(x, y);
        if (p.alpha == 0) {
          transparent = true;
          indices.push_back(0);
          continue;
        }
        const std::uint32_t key = (std::uint32_t{p.red} << 16) | (std::uint32_t{p.green} << 8) | p.blue;
        auto [it, added] = indexOf.emplace(key, static_cast<GifPixelType>(colours.size()));
        if (added) {
          // Index 0 is reserved, so the 255th colour gets index 255. The next index would wrap to
          // 0 in a byte, so it is refused before use.
          if (colours.size() == 256) throw std::invalid_argument("more than 255 colours for a GIF");
          colours.push_back({p.red, p.green, p.blue});
        }
        indices.push_back(it->second);
      }
    return indices;
  };
  // All frames are indexed before anything is written, because the palette goes out ahead of them
  // and `transparent` decides whether they get control blocks.
  std::vector<std::vector<GifPixelType>> frames{indicesOf(bitmap)};
  if (laterFrame) frames.push_back(indicesOf(*laterFrame));
  while (colours.size() < 256) colours.push_back({0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToVector, &error);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  for (auto& indices : frames) {
    if (transparent) {
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 0};
      GifByteType extension[4];
      const auto length = EGifGCBToExtension(&control, extension);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    }
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y) EGifPutLine(gif, indices.data() + std::size_t(y) * width, width);
  }
  // Closing writes the trailer to out and frees gif, so out is moved only afterwards. The screen
  // description copied map, which is still ours to free.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return ns::Data(std::move(out));
}

ns::Data bmpFile(const ns::BitmapImageRep& bitmap) {
  const auto width = static_cast<std::uint32_t>(bitmap.pixelsWide()), height = static_cast<std::uint32_t>(bitmap.pixelsHigh());
  // Rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, width 4 needs
  // exactly 12.
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  Bytes out{'B', 'M'};
  // Pixels start at 54, after a 14-byte file header and a 40-byte info header.
  putLittle(out, 54 + rowBytes * height, 4);
  putLittle(out, 0, 4);
  putLittle(out, 54, 4);
  putLittle(out, 40, 4);
  putLittle(out, width, 4);
  putLittle(out, height, 4);
  putLittle(out, 1, 2);
  putLittle(out, 24, 2);
  putLittle(out, 0, 4);
  putLittle(out, rowBytes * height, 4);
  putLittle(out, 2835, 4);
  putLittle(out, 2835, 4);
  putLittle(out, 0, 4);
  putLittle(out, 0, 4);
  // Rows from the bottom, blue first.
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto p = bitmap.pixelAt(x, row);
      out.insert(out.end(), {p.blue, p.green, p.red});
    }
    out.resize(out.size() + (rowBytes - width * 3), 0);
  }
  return ns::Data(std::move(out));
}

ns::Data psdFile(const ns::BitmapImageRep& bitmap) {
  const auto width = static_cast<std::uint32_t>(bitmap.pixelsWide()), height = static_cast<std::uint32_t>(bitmap.pixelsHigh());
  Bytes out{'8', 'B', 'P', 'S'};
  putBig(out, 1, 2);        // version
  out.resize(out.size() + 6, 0);
  putBig(out, 4, 2);        // channels: red, green, blue, alpha
  putBig(out, height, 4);
  putBig(out, width, 4);
  putBig(out, 8, 2);        // bits per channel
  putBig(out, 3, 2);        // RGB
  putBig(out, 0, 4);        // no colour-mode data
  putBig(out, 0, 4);        // no image resources
  putBig(out, 0, 4);        // no layers
  putBig(out, 0, 2);        // raw composite, planar
  for (int channel = 0; channel < 4; ++channel)
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) {
        // The composite's colours are matted against white, as image editors store them.
        const auto p = bitmap.pixelAt(x, y);
        const auto matted = [&](std::uint8_t c) {
          // Adding 127 rounds to nearest: colour 100 at alpha 128 gives (12800 + 32385 + 127) /
          // 255 = 177. Alpha 0 gives white and alpha 255 leaves the colour unchanged.
          return static_cast<std::uint8_t>((c * p.alpha + 255 * (255 - p.alpha) + 127) / 255);
        };
        const std::uint8_t samples[] = {matted(p.red), matted(p.green), matted(p.blue), p.alpha};
        out.push_back(samples[channel]);
      }
  return ns::Data(std::move(out));
}

ns::Data pdfFile(ns::Size points, ns::RGBAPixel colour) {
  Bytes out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendPDF, &out, points.width, points.height);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_source_rgba(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  // Finishing sends the remaining PDF bytes to appendPDF, so it must come before out is moved.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return ns::Data(std::move(out));
}

// Only size fields and PNG's checksum change; the pixel data stays as it was. JPEG and GIF hold
// 16-bit sizes, so values above 65535 lose their upper bits there.
ns::Data withClaimedSize(ns::ImageFormat format, const ns::Data& file, std::uint32_t width, std::uint32_t height) {
  Bytes bytes = file.vector();
  switch (format) {
    case ns::ImageFormat::png: {
      // IHDR's width and height, then its checksum over type and data.
      setBig(bytes, 16, width, 4);
      setBig(bytes, 20, height, 4);
      // The type starts at 12 and the data at 16, so 4 + 13 = 17 bytes are summed and the result
      // goes to 29. It must follow both size writes.
      setBig(bytes, 29, crc32(bytes.data() + 12, 17), 4);
      break;
    }
    case ns::ImageFormat::jpeg: {
      // Looks for the first baseline (c0) or progressive (c2) frame marker. Two marker bytes, two
      // length bytes and one precision byte put the height at +5 and the width at +7.
      for (std::size_t at = 2; at + 9 < bytes.size(); ++at)
        if (bytes[at] == 0xff && (bytes[at + 1] == 0xc0 || bytes[at + 1] == 0xc2)) {
          setBig(bytes, at + 5, height, 2);
          setBig(bytes, at + 7, width, 2);
          break;
        }
      break;
    }
    case ns::ImageFormat::gif: {
      setLittle(bytes, 6, width, 2);
      setLittle(bytes, 8, height, 2);
      // The global palette follows the 13 header bytes: size bits of 7 mean 3 << 8 = 768 bytes, so
      // the search starts at 781.
      std::size_t at = 13 + ((bytes[10] & 0x80) ? 3u << ((bytes[10] & 7) + 1) : 0u);
      // Extensions are skipped to reach the first image descriptor: introducer and label, then
      // length-prefixed blocks up to a zero length. Later frames keep their size.
      while (bytes.at(at) == 0x21) {
        at += 2;
        while (bytes.at(at) != 0) at += bytes[at] + 1u;
        ++at;
      }
      setLittle(bytes, at + 5, width, 2);
      setLittle(bytes, at + 7, height, 2);
      break;
    }
    case ns::ImageFormat::bmp:
      setLittle(bytes, 18, width, 4);
      setLittle(bytes, 22, height, 4);
      break;
    case ns::ImageFormat::psd:
      setBig(bytes, 14, height, 4);
      setBig(bytes, 18, width, 4);
      break;
    case ns::ImageFormat::tiff:
    case ns::ImageFormat::pdf: throw std::invalid_argument("no claimed size for this format");
  }
  return ns::Data(std::move(bytes));
}

}  // namespace fixtures
