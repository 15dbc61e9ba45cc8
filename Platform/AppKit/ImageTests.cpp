#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

constexpr RGBAPixel red{255, 0, 0, 255};
constexpr RGBAPixel clearBlue{0, 0, 255, 0};

objc::Ref<BitmapImageRep> twoByOne() {
  auto bitmap = BitmapImageRep::make(2, 1);
  bitmap->setPixel(0, 0, red);
  bitmap->setPixel(1, 0, {0, 128, 0, 64});
  return bitmap;
}

TEST(BitmapImageRepTests, PNGRoundTripKeepsEveryPixel) {
  const auto png = twoByOne()->pngData();
  ASSERT_TRUE(png);
  const auto decoded = BitmapImageRep::imageRepWithData(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelsWide(), 2);
  EXPECT_EQ(decoded->pixelsHigh(), 1);
  EXPECT_EQ(decoded->size(), (ImageSize{2, 1}));
  EXPECT_EQ(decoded->pixelAt(0, 0), red);
  EXPECT_EQ(decoded->pixelAt(1, 0), (RGBAPixel{0, 128, 0, 64}));
}

TEST(BitmapImageRepTests, RefusesWhatIsNoImageAndEmptySizes) {
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data::fromString("plain text, not a picture")));
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data()));
  auto png = twoByOne()->pngData()->vector();
  png.resize(png.size() / 2);
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data(png)));
  EXPECT_FALSE(BitmapImageRep::make(0, 5));
  EXPECT_FALSE(BitmapImageRep::make(5, -1));
  EXPECT_FALSE(BitmapImageRep::make(std::int64_t{1} << 40, 1));
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xffffffff;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string bigEndian(std::uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

std::string chunk(std::string_view type, std::string_view body) {
  const std::string typed = std::string(type) + std::string(body);
  return bigEndian(static_cast<std::uint32_t>(body.size())) + typed + bigEndian(crc32(typed));
}

// A well-formed PNG header for an image of the given size, with no image data after it.
Data headerOnly(std::uint32_t width, std::uint32_t height) {
  const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return Data::fromString("\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", "") + chunk("IEND", ""));
}

TEST(BitmapImageRepTests, GreyAndOpaqueImagesDecodeToRGBA) {
  for (const png_uint_32 format : {png_uint_32{PNG_FORMAT_GRAY}, png_uint_32{PNG_FORMAT_RGB}, png_uint_32{PNG_FORMAT_GA}}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = format;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image), 0x80);
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    const auto decoded = BitmapImageRep::imageRepWithData(Data(std::move(bytes)));
    ASSERT_TRUE(decoded) << format;
    EXPECT_EQ(decoded->pixelsWide(), 3);
    const std::uint8_t alpha = format == PNG_FORMAT_GA ? 0x80 : 0xff;
    EXPECT_EQ(decoded->pixelAt(2, 1), (RGBAPixel{0x80, 0x80, 0x80, alpha})) << format;
  }
}

// Measured in a child, whose peak resident size starts where it was forked.
TEST(BitmapImageRepTests, AHeaderClaimingAHugeImageIsRefusedBeforeAnythingIsAllocated) {
  const Data claims = headerOnly(16384, 16384);
  EXPECT_LT(claims.size(), 70u);
  EXPECT_EXIT(
      {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        for (const auto& data : {claims, headerOnly(8192, 8192), headerOnly(1u << 30, 1)})
          if (BitmapImageRep::imageRepWithData(data)) std::exit(2);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownKB = after.ru_maxrss - before.ru_maxrss;
        std::fprintf(stderr, "grew by %ld KB\n", grownKB);
        std::exit(grownKB < 32 * 1024 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "grew by");
}

TEST(BitmapImageRepTests, ScalingKeepsFlatColourAndDoesNotBleedFromTransparentPixels) {
  auto source = BitmapImageRep::make(2, 2);
  for (int y = 0; y < 2; ++y) {
    source->setPixel(0, y, red);
    source->setPixel(1, y, clearBlue);
  }
  auto target = BitmapImageRep::make(4, 3);
  target->drawScaled(*source);
  EXPECT_EQ(target->pixelAt(0, 1), red);
  EXPECT_EQ(target->pixelAt(3, 2).alpha, 0);
  // Between the two, the colour stays red while the coverage falls.
  const RGBAPixel middle = target->pixelAt(2, 1);
  EXPECT_EQ(middle.red, 255);
  EXPECT_EQ(middle.blue, 0);
  EXPECT_GT(middle.alpha, 0);
  EXPECT_LT(middle.alpha, 255);
}

TEST(ImageTests, ImageOfDataHoldsItsBitmapAndDrawsIt) {
  const auto image = Image::makeWithData(*twoByOne()->pngData());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ImageSize{2, 1}));
  ASSERT_EQ(image->representations().size(), 1u);
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(image->representations()[0]), "pixelsWide"), 2);

  auto target = BitmapImageRep::make(1, 1);
  EXPECT_TRUE(image->drawInBitmap(*target));
  EXPECT_FALSE(Image::make({3, 3})->drawInBitmap(*target));
  EXPECT_FALSE(Image::makeWithData(Data::fromString("GIF89a?")));
}

TEST(ImageTests, SizesCrossTheRuntimeAsDictionaries) {
  const objc::Dictionary size{{"width", 10.5}, {"height", 4}};
  const auto image = objc::send<objc::Ref<Image>>(objc::getClass("NSImage"), "initWithSize:", size);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ImageSize{10.5, 4}));
  EXPECT_EQ(objc::send<ImageSize>(image, "size"), (ImageSize{10.5, 4}));
}

}  // namespace
}  // namespace ns
