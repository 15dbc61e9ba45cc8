/*
 * Converts between TIFF bytes and straight-alpha RGBA pixels with libtiff, working wholly in
 * memory. libtiff reaches the bytes through callbacks on a MemoryFile, which the caller of open()
 * owns and must keep alive longer than the handle. Decoding checks the signature and the claimed
 * size before it allocates pixels, then tries an exact scanline copy and falls back to libtiff's
 * general RGBA conversion. Encoding writes just the layout that the exact copy accepts, so pixels
 * survive a round trip unchanged, including colours under zero alpha.
 */
#include "Platform/AppKit/TIFFCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Platform/AppKit/BitmapImageRep.h"

namespace ns {
namespace {

constexpr std::uint64_t maximumPixels = BitmapImageRep::maximumPixels;
constexpr std::uint32_t maximumSide = BitmapImageRep::maximumSide;
// No single allocation of libtiff's may exceed what the largest accepted image needs, plus slack.
constexpr tmsize_t maximumAllocation = tmsize_t{160} << 20;

// The file libtiff reads or writes, in memory.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  // May lie beyond the end of the bytes after a seek: a read there returns 0 and a write fills the
  // gap with zeros.
  std::uint64_t position = 0;
};

MemoryFile& fileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t readFile(thandle_t handle, void* out, tmsize_t size) {
  MemoryFile& file = fileOf(handle);
  if (size < 0 || file.position >= file.bytes.size()) return 0;
  // A read that crosses the end is cut short: with 10 bytes and position 8, a request for 4 copies
  // 2. The test above keeps the subtraction from wrapping.
  const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file.bytes.size() - file.position);
  std::memcpy(out, file.bytes.data() + file.position, count);
  file.position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t writeFile(thandle_t handle, void* in, tmsize_t size) {
  MemoryFile& file = fileOf(handle);
  if (size < 0) return 0;
  const auto count = static_cast<std::uint64_t>(size);
  // Grows the file only when the write passes its end. Writes inside it overwrite in place, which
  // libtiff needs when it goes back to patch offsets in the header.
  if (file.position + count > file.bytes.size()) file.bytes.resize(file.position + count);
  std::memcpy(file.bytes.data() + file.position, in, count);
  file.position += count;
  return size;
}

toff_t seekFile(thandle_t handle, toff_t offset, int whence) {
  MemoryFile& file = fileOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file.position;
  else if (whence == SEEK_END) base = file.bytes.size();
  else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
  // Refuses a target that does not fit in 64 bits instead of letting the sum wrap to a small
  // position. The position stays as it was.
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  file.position = base + offset;
  return file.position;
}

// Nothing to release: the MemoryFile belongs to the caller, and encodeTIFF still takes its bytes
// after the handle is closed.
int closeFile(thandle_t) { return 0; }
toff_t sizeOfFile(thandle_t handle) { return fileOf(handle).bytes.size(); }
// 0 tells libtiff that the file cannot be mapped, so it uses the read callback.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}
// Returning 1 marks the message as handled, which keeps libtiff from passing it on to its global
// handlers.
int dropMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TIFFCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TIFFHandle = std::unique_ptr<TIFF, TIFFCloser>;

// The options are needed only during the call that opens the file and are freed on return, while
// the handle keeps using the MemoryFile. A null handle means that the options could not be
// allocated or libtiff refused the file.
TIFFHandle open(MemoryFile& file, const char* mode) {
  const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                            TIFFOpenOptionsFree);
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maximumAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), dropMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), dropMessage, nullptr);
  return TIFFHandle(TIFFClientOpenExt("memory", mode, &file, readFile, writeFile, seekFile, closeFile, sizeOfFile,
                                      mapNothing, unmapNothing, options.get()));
}

// Our own layout reads back exactly; every other goes through libtiff's RGBA reader, which
// premultiplies unassociated alpha, so its colours are divided out again.
bool readOwnLayout(TIFF* tiff, RGBAImageData& image) {
  std::uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, compression = 0, extraCount = 0;
  std::uint16_t* extra = nullptr;
  // Missing tags take libtiff's defaults, except the photometric one, which has to be present for
  // this path.
  if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra))
    return false;
  // The scanline size must be exactly four bytes per pixel, because each row is read straight into
  // the image's buffer at that stride.
  if (bits != 8 || samples != 4 || planar != PLANARCONFIG_CONTIG || photometric != PHOTOMETRIC_RGB ||
      compression != COMPRESSION_NONE || extraCount != 1 || extra[0] != EXTRASAMPLE_UNASSALPHA ||
      TIFFScanlineSize(tiff) != static_cast<tmsize_t>(image.width) * 4)
    return false;
  // A failure part way leaves some rows filled. That does no harm, since readAnyLayout then writes
  // every pixel or the whole decoding fails.
  for (std::uint32_t row = 0; row < image.height; ++row)
    if (TIFFReadScanline(tiff, image.pixels.data() + std::size_t{row} * image.width * 4, row) < 0) return false;
  return true;
}

bool readAnyLayout(TIFF* tiff, RGBAImageData& image) {
  std::vector<std::uint32_t> raster(std::size_t{image.width} * image.height);
  // Asks for the top row first, to match RGBAImageData. The final 0 lets libtiff carry on after an
  // error in the image data, so a damaged file may still give a picture.
  if (!TIFFReadRGBAImageOriented(tiff, image.width, image.height, raster.data(), ORIENTATION_TOPLEFT, 0)) return false;
  for (std::size_t i = 0; i < raster.size(); ++i) {
    const std::uint32_t packed = raster[i];
    const std::uint8_t alpha = TIFFGetA(packed);
    // Undoes the premultiplication, rounding to nearest: sample 64 with alpha 128 gives (64 * 255
    // + 64) / 128 = 128. Samples larger than their alpha are capped at 255, and zero alpha gives
    // 0, which also avoids dividing by zero.
    const auto straight = [alpha](std::uint32_t sample) {
      if (alpha == 0) return std::uint8_t{0};
      return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sample * 255 + alpha / 2) / alpha));
    };
    std::uint8_t* p = image.pixels.data() + i * 4;
    p[0] = straight(TIFFGetR(packed));
    p[1] = straight(TIFFGetG(packed));
    p[2] = straight(TIFFGetB(packed));
    p[3] = alpha;
  }
  return true;
}

}  // namespace

bool looksLikeTIFF(const Data& data) {
  if (data.size() < 4) return false;
  const std::uint8_t* b = data.data();
  // The version number after the byte-order mark is 42 for classic TIFF and 43 for BigTIFF, stored
  // in the byte order that the mark announces.
  const bool little = b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0;
  const bool big = b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43);
  return little || big;
}

std::optional<RGBAImageData> decodeTIFF(const Data& data) {
  if (!looksLikeTIFF(data)) return std::nullopt;
  MemoryFile file{std::vector<std::uint8_t>(data.data(), data.data() + data.size())};
  // The "m" in the mode turns memory mapping off.
  const TIFFHandle tiff = open(file, "rm");
  if (!tiff) return std::nullopt;
  RGBAImageData image;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &image.width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &image.height))
    return std::nullopt;
  // Runs before the pixel buffers are allocated, so a tiny file cannot demand a huge one. Both
  // limits matter: 16384 x 2048 passes, while 16384 x 16384 has acceptable sides but too many
  // pixels. The product is taken in 64 bits so that it cannot wrap.
  if (image.width == 0 || image.height == 0 || image.width > maximumSide || image.height > maximumSide ||
      std::uint64_t{image.width} * image.height > maximumPixels)
    return std::nullopt;
  image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
  if (!readOwnLayout(tiff.get(), image) && !readAnyLayout(tiff.get(), image)) return std::nullopt;
  return image;
}

std::optional<Data> encodeTIFF(const RGBAImageData& image) {
  // The exact size is required because the loop below copies width * 4 bytes for each row without
  // further checks.
  if (image.width == 0 || image.height == 0 || image.pixels.size() != std::size_t{image.width} * image.height * 4)
    return std::nullopt;
  MemoryFile file;
  {
    // The inner block closes the handle before the bytes are moved out, as libtiff still refers to
    // the file until then.
    const TIFFHandle tiff = open(file, "wm");
    if (!tiff) return std::nullopt;
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 4);
    // Declares the fourth sample as alpha that is not premultiplied. Without it readOwnLayout
    // would turn the file down.
    TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, image.height);
    // libtiff takes a non-const buffer, so each row is copied here and the caller's image is left
    // untouched.
    std::vector<std::uint8_t> row(std::size_t{image.width} * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
      std::memcpy(row.data(), image.pixels.data() + std::size_t{y} * row.size(), row.size());
      if (TIFFWriteScanline(tiff.get(), row.data(), y, 0) < 0) return std::nullopt;
    }
    // Flushing explicitly brings write errors to light here, since closing through the handle
    // reports none.
    if (!TIFFFlush(tiff.get())) return std::nullopt;
  }
  return Data(std::move(file.bytes));
}

}  // namespace ns
