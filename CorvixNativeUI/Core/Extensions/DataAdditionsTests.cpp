/*
 * Exercises the byte helpers against known digests, real files in a temporary folder, and small
 * PNGs built in memory. The image tests encode a solid colour, pass the bytes through a helper and
 * compare single pixels with values worked out by hand. Failure cases check both the returned
 * error or null and, for a missing folder, that nothing was created on disk.
 */
#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/AppKit/CIImageRep.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/ObjC/Class.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Builds encoded input so that the helpers have to decode it as they would a real file. PNG is
// lossless, so the exact pixel values can be compared afterwards. The dimensions must be ones for
// which a bitmap can be made, because neither it nor its PNG data is checked.
ns::Data solidPNG(std::int64_t width, std::int64_t height, ns::RGBAPixel pixel) {
  auto bitmap = ns::BitmapImageRep::make(width, height);
  for (std::int64_t y = 0; y < height; ++y)
    for (std::int64_t x = 0; x < width; ++x) bitmap->setPixel(x, y, pixel);
  return *bitmap->pngData();
}

TEST(DataAdditionsTests, DigestsMatchThePublishedVectors) {
  struct Case {
    ns::Data input;
    std::string_view sha1, md5;
  };
  // Covers empty input, a short text, and a million bytes, which span many digest blocks.
  const Case cases[] = {
      {ns::Data(), "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
      {ns::Data::fromString("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
      {ns::Data::fromString(std::string(1'000'000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
       "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx_sha1(c.input), c.sha1);
    EXPECT_EQ(vx_md5String(c.input), c.md5);
    ASSERT_EQ(vx_md5(c.input).size(), 16u);
    // Ties the raw digest to the text form: for "abc" the leading digits "90" must equal a first
    // byte of 144.
    EXPECT_EQ(vx_md5(c.input).data()[0], std::stoi(std::string(c.md5.substr(0, 2)), nullptr, 16));
  }
}

// The first call has to create the file and the second has to extend it, so the contents show both
// behaviours at once.
TEST(DataAdditionsTests, AppendingAddsToTheEndOfTheFile) {
  TemporaryFolder folder;
  const auto url = ns::URL::fileURLWithPath(folder / "out.bin");
  ASSERT_TRUE(vx_append(ns::Data::fromString("AB"), *url));
  ASSERT_TRUE(vx_append(ns::Data::fromString("CD"), *url));
  EXPECT_EQ(TemporaryFolder::contents(folder / "out.bin"), "ABCD");
}

TEST(DataAdditionsTests, AppendingReportsTheFileError) {
  TemporaryFolder folder;
  // The parent folder does not exist; appending creates a file but not its directories, hence the
  // error and the check that "none" is still absent.
  const auto missing = vx_append(ns::Data::fromString("x"), *ns::URL::fileURLWithPath(folder / "none/out.bin"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->domain(), ns::CocoaErrorDomain);
  EXPECT_EQ(missing.error()->code(), 4);
  EXPECT_FALSE(std::filesystem::exists(folder / "none"));

  // Fails on the URL's scheme alone, before any file is touched.
  const auto web = vx_append(ns::Data::fromString("x"), *ns::URL::withString("https://example.com/file"));
  ASSERT_FALSE(web);
  EXPECT_EQ(web.error()->code(), 518);
}

TEST(DataAdditionsTests, ResizingGivesTheTruncatedPixelSizeAndTheRequestedPointSize) {
  const ns::RGBAPixel red{255, 0, 0, 255};
  const auto bitmap = vx_resizedImageRepresentation(solidPNG(3, 3, red), {10.9, 20.2});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelsWide(), 10);
  EXPECT_EQ(bitmap->pixelsHigh(), 20);
  EXPECT_EQ(bitmap->size(), (ns::Size{10.9, 20.2}));
  // The first and last pixels together show that the drawing reaches both corners of the new
  // bitmap, although the requested size has fractions.
  EXPECT_EQ(bitmap->pixelAt(0, 0), red);
  EXPECT_EQ(bitmap->pixelAt(9, 19), red);
}

TEST(DataAdditionsTests, ImageOperationsGiveNothingForNoImageOrNoPixels) {
  const auto text = ns::Data::fromString("just some text in a file\n");
  const auto png = solidPNG(2, 2, {0, 0, 0, 255});
  EXPECT_FALSE(vx_resizedImageRepresentation(text, {10, 10}));
  EXPECT_FALSE(vx_tintedImageRepresentation(text, *ns::Color::make(1, 0, 0, 1)));
  // In turn: a width that truncates to 0, a negative height, NaN, infinity, and a finite width far
  // beyond the integer limit.
  for (const ns::Size size : {ns::Size{0.5, 10}, ns::Size{10, -3}, ns::Size{NAN, 4},
                                   ns::Size{INFINITY, 4}, ns::Size{1e300, 1}})
    EXPECT_FALSE(vx_resizedImageRepresentation(png, size)) << size.width << "x" << size.height;
}

// The grey of each pixel (luminance × 0.75) multiplied by the tint colour; where the image is
// clear the tint shows alone.
TEST(DataAdditionsTests, TintingMultipliesTheGreyImageByTheColour) {
  struct Case {
    ns::RGBAPixel source;
    double tint[4];
    ns::RGBAPixel expected;
  };
  // White under red gives 0.75 * 255 = 191.25, so 191. Red under white gives 0.2125 * 0.75 * 255 =
  // 40.6, so 41. A clear pixel contributes no grey and leaves the plain tint. The last row has a
  // half-opaque tint, where part of the grey shows through and lifts red and blue to 96.
  const Case cases[] = {
      {{255, 255, 255, 255}, {1, 0, 0, 1}, {191, 0, 0, 255}},
      {{0, 0, 0, 255}, {1, 0, 0, 1}, {0, 0, 0, 255}},
      {{255, 0, 0, 255}, {1, 1, 1, 1}, {41, 41, 41, 255}},
      {{0, 0, 0, 0}, {1, 0, 0, 1}, {255, 0, 0, 255}},
      {{255, 255, 255, 255}, {0, 1, 0, 0.5}, {96, 191, 96, 255}},
  };
  for (const auto& c : cases) {
    const auto rep = vx_tintedImageRepresentation(solidPNG(3, 2, c.source),
                                                  *ns::Color::make(c.tint[0], c.tint[1], c.tint[2], c.tint[3]));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->objcClass().name(), "NSCIImageRep");
    EXPECT_EQ(rep->size(), (ns::Size{3, 2}));
    // The cast makes a temporary pointer, but rep still owns the object while the rendering is in
    // use.
    const auto& rendering = std::dynamic_pointer_cast<ns::CIImageRep>(rep)->rendering();
    // The last pixel of the 3 x 2 image, so both loops must have run to their ends.
    const ns::RGBAPixel got = rendering.pixelAt(2, 1);
    EXPECT_EQ(got, c.expected) << int(got.red) << "," << int(got.green) << "," << int(got.blue) << "," << int(got.alpha);
  }
  // A tint of another space is read in sRGB: white grey tints as sRGB white does; a pattern cannot tint.
  const auto white = vx_tintedImageRepresentation(solidPNG(1, 1, {255, 255, 255, 255}), *ns::Color::makeWhite(1, 1));
  ASSERT_TRUE(white);
  EXPECT_EQ(std::dynamic_pointer_cast<ns::CIImageRep>(white)->rendering().pixelAt(0, 0), (ns::RGBAPixel{191, 191, 191, 255}));
  // A pattern colour has no sRGB components, so the result is null even though the image itself
  // decodes.
  EXPECT_FALSE(vx_tintedImageRepresentation(solidPNG(1, 1, {0, 0, 0, 255}), *ns::Color::makePattern(ns::Image::make({1, 1}))));
}

}  // namespace
