/*
 * Writes a small picture in one encoding after another and checks what the decoders give back,
 * both through BitmapImageRep and through Image. The table in formats() drives the round trip, the
 * truncation test and most of the oversized headers, so a new row there is picked up by those
 * tests. Its pixels mark the top right and bottom left corners, which exposes a decoder that flips
 * rows or columns. The oversized headers are decoded in child processes, because the limit set on
 * address space must not stay with the test program.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/ImageCodecs.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/ImageFixtures.h"

namespace ns {
namespace {

constexpr RGBAPixel orange{250, 120, 20, 255};
constexpr RGBAPixel teal{0, 128, 128, 255};
constexpr RGBAPixel clear{0, 0, 0, 0};
constexpr RGBAPixel halfRed{255, 0, 0, 128};

// A 6 x 4 picture: orange, its top-right pixel teal, its bottom-left one as the case sets it.
objc::Ref<BitmapImageRep> picture(RGBAPixel corner) {
  auto bitmap = fixtures::solidBitmap(6, 4, orange);
  bitmap->setPixel(5, 0, teal);
  bitmap->setPixel(0, 3, corner);
  return bitmap;
}

// Colour channels may differ by the tolerance, but alpha must match exactly, even for the lossy
// formats.
bool near(RGBAPixel a, RGBAPixel b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && a.alpha == b.alpha;
}

struct Format {
  const char* name;
  ImageFormat format;
  std::function<Data(const BitmapImageRep&)> write;
  // The corner is chosen to suit what the format can hold: half-transparent red where alpha has
  // many levels, a fully clear pixel for GIF's single transparent index, and opaque teal for JPEG
  // and BMP.
  RGBAPixel corner;    // what the bottom-left pixel is written as
  int tolerance;       // lossy formats come back close, not equal
};

const std::vector<Format>& formats() {
  static const std::vector<Format> all = {
      {"PNG", ImageFormat::png, [](const BitmapImageRep& b) { return *b.pngData(); }, halfRed, 0},
      {"TIFF", ImageFormat::tiff, [](const BitmapImageRep& b) { return *b.tiffData(); }, halfRed, 0},
      {"JPEG", ImageFormat::jpeg, [](const BitmapImageRep& b) { return fixtures::jpegFile(b); }, teal, 8},
      {"progressive JPEG", ImageFormat::jpeg, [](const BitmapImageRep& b) { return fixtures::jpegFile(b, true); }, teal, 8},
      {"GIF", ImageFormat::gif, [](const BitmapImageRep& b) { return fixtures::gifFile(b); }, clear, 0},
      {"BMP", ImageFormat::bmp, [](const BitmapImageRep& b) { return fixtures::bmpFile(b); }, teal, 0},
      {"PSD", ImageFormat::psd, [](const BitmapImageRep& b) { return fixtures::psdFile(b); }, halfRed, 2},
  };
  return all;
}

TEST(ImageCodecsTests, EveryFormatDecodesToItsPixelSizeAndPixels) {
  for (const auto& f : formats()) {
    const Data file = f.write(*picture(f.corner));
    EXPECT_EQ(imageFormatOf(file), f.format) << f.name;
    const auto bitmap = BitmapImageRep::imageRepWithData(file);
    ASSERT_TRUE(bitmap) << f.name;
    EXPECT_EQ(bitmap->pixelsWide(), 6) << f.name;
    EXPECT_EQ(bitmap->pixelsHigh(), 4) << f.name;
    EXPECT_EQ(bitmap->size(), (Size{6, 4})) << f.name;
    EXPECT_TRUE(near(bitmap->pixelAt(2, 2), orange, f.tolerance)) << f.name;
    EXPECT_TRUE(near(bitmap->pixelAt(5, 0), teal, f.tolerance)) << f.name << " keeps rows from the top";
    EXPECT_TRUE(near(bitmap->pixelAt(0, 3), f.corner, f.tolerance)) << f.name;
    const auto image = Image::makeWithData(file);
    ASSERT_TRUE(image) << f.name;
    EXPECT_EQ(image->size(), (Size{6, 4})) << f.name;
  }
}

TEST(ImageCodecsTests, TruncatedOrForeignBytesGiveNothing) {
  for (const auto& f : formats()) {
    const auto whole = f.write(*picture(f.corner)).vector();
    // Three bytes hold JPEG's whole signature but not PNG's eight, twelve reach just past the
    // longest signature, and a third of the file usually ends inside the body.
    for (const std::size_t keep : {std::size_t{3}, std::size_t{12}, whole.size() / 3}) {
      const Data cut(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
      // A cut-off image either fails or, where the format's decoder pads missing rows, keeps its size.
      const auto bitmap = BitmapImageRep::imageRepWithData(cut);
      if (bitmap) {
        EXPECT_EQ(bitmap->pixelsWide(), 6) << f.name << " cut at " << keep;
      }
    }
  }
  // These pass the signature check, or nearly all do nothing more than that, so the refusal has to
  // come from the step after it; "BMP text" is taken for a BMP by its first two letters.
  for (const char* text : {"BM", "8BPS", "GIF89a", "\xff\xd8\xff", "%PDF-1.4", "BMP text"})
    EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data::fromString(text))) << text;
}

// Each header claims 60000 x 60000 pixels in a few hundred bytes; the child's address space could
// not hold them, so an allocation before the budget check would fail it.
TEST(ImageCodecsTests, AnOverBudgetHeaderGivesNothingWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve address space of their own";
#else
  std::vector<std::pair<std::string, Data>> claims;
  for (const auto& f : formats()) {
    // The oversized TIFF is covered in ImageTests.cpp, which patches the width and height bytes
    // directly.
    if (f.format == ImageFormat::tiff) continue;
    claims.emplace_back(f.name, fixtures::withClaimedSize(f.format, f.write(*picture(f.corner)), 60000, 60000));
  }
  // The budget's width with one row too many.
  claims.emplace_back("PNG just over", fixtures::withClaimedSize(ImageFormat::png, *picture(orange)->pngData(), 8192, 4097));
  // The width is 33554432, which equals 8192 x 4096, so the pixel count is no larger than that
  // picture's and it is the length of the side that rules it out.
  claims.emplace_back("PSD past stb's own limit",
                      fixtures::withClaimedSize(ImageFormat::psd, fixtures::psdFile(*picture(orange)), 1 << 25, 1));
  for (const auto& [name, claim] : claims) {
    // The child answers 0 when both readers refuse the data, 1 when either accepts it, and 2 or 3
    // when the limit could not be set up, so a failed setup cannot pass for a refusal.
    const int status = runInChild([&] {
      long pages = 0;
      if (std::ifstream statm("/proc/self/statm"); !(statm >> pages)) return 2;
      // The first number in statm is the process's total size in pages. The cap is that size plus
      // 64 MiB, while 60000 x 60000 pixels at four bytes each need about 14.4 GB.
      const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{64} << 20);
      const rlimit cap{limit, limit};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) return 3;
      return BitmapImageRep::imageRepWithData(claim) || Image::makeWithData(claim) ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << name;
  }
#endif
}

TEST(ImageCodecsTests, AGIFShowsItsFirstFrameOnItsScreen) {
  auto bitmap = fixtures::solidBitmap(3, 2, teal);
  bitmap->setPixel(1, 1, clear);
  // The second frame is orange all over, so teal at the top left shows that it did not replace or
  // cover the first.
  const auto later = fixtures::solidBitmap(3, 2, orange);
  const auto decoded = BitmapImageRep::imageRepWithData(fixtures::gifFile(*bitmap, later.get()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelAt(0, 0), teal);
  EXPECT_EQ(decoded->pixelAt(1, 1).alpha, 0) << "the transparent index";
}

}  // namespace
}  // namespace ns
