#include <gtest/gtest.h>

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
