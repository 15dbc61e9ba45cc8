/*
 * Checks bitmaps and images from their bytes to their drawn pixels: encoding and decoding, refusal
 * of broken or oversized data, scaling and compositing, the built-in named images, loading from
 * files and pasteboards, and recorded drawing. Many tests build a bitmap of known colours, wrap it
 * in an Image, draw, and read single pixels back. Bitmap rows count from the top while image
 * rectangles count from the bottom left, so expected rows are often worked out by subtracting from
 * the height. Several tests go through objc::send as well, to check that the registered selectors
 * reach the same code.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/BezierPath.h"
#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/StatusImages.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ImageFixtures.h"
#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

constexpr RGBAPixel red{255, 0, 0, 255};
// Fully transparent yet blue, so that any blue in a scaled result shows that a hidden colour
// leaked in.
constexpr RGBAPixel clearBlue{0, 0, 255, 0};

// The second pixel is partly transparent and its colour is not premultiplied, so a round trip that
// loses alpha or rounds through premultiplied values shows up.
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
  EXPECT_EQ(decoded->size(), (Size{2, 1}));
  EXPECT_EQ(decoded->pixelAt(0, 0), red);
  EXPECT_EQ(decoded->pixelAt(1, 0), (RGBAPixel{0, 128, 0, 64}));
}

TEST(BitmapImageRepTests, RefusesWhatIsNoImageAndEmptySizes) {
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data::fromString("plain text, not a picture")));
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data()));
  auto png = twoByOne()->pngData()->vector();
  // Half a PNG still has its signature, so this exercises the decoder rather than the format
  // check.
  png.resize(png.size() / 2);
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data(png)));
  EXPECT_FALSE(BitmapImageRep::make(0, 5));
  EXPECT_FALSE(BitmapImageRep::make(5, -1));
  // A width of two to the fortieth is a positive number, so make has to refuse it for its size and
  // not for its sign.
  EXPECT_FALSE(BitmapImageRep::make(std::int64_t{1} << 40, 1));
}

// This is the checksum PNG puts at the end of a chunk, worked out bit by bit with the polynomial
// in reflected form, starting from all ones and inverted at the end.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xffffffff;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    // Subtracting the low bit from zero gives all ones when the bit is set and zero otherwise, so
    // the polynomial is mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Built from a list of characters, so zero bytes stay in the string; a C string would end at the
// first one.
std::string bigEndian(std::uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// The length counts the body alone, while the checksum covers the type and the body. An IHDR body
// of 13 bytes therefore makes a chunk of 25: four of length, four of type, 13 of body and four of
// checksum.
std::string chunk(std::string_view type, std::string_view body) {
  const std::string typed = std::string(type) + std::string(body);
  return bigEndian(static_cast<std::uint32_t>(body.size())) + typed + bigEndian(crc32(typed));
}

// A well-formed PNG header for an image of the given size, with no image data after it.
Data headerOnly(std::uint32_t width, std::uint32_t height) {
  // The five bytes after the sizes give eight bits per channel, RGBA, and default methods. The
  // explicit length of 5 keeps the zero bytes that would otherwise end the literal.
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
    // Every byte is 0x80, the alpha bytes of the grey-with-alpha format included, which is why
    // that format alone expects an alpha of 0x80 below.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image), 0x80);
    png_alloc_size_t size = 0;
    // libpng's simplified writer is called twice: with no buffer it only reports the size needed,
    // then it fills a buffer of that size.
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
  // The signature takes 8 bytes, IHDR 25, and the empty IDAT and IEND 12 each, 57 in all, for a
  // claim that would need 1 GiB at four bytes a pixel.
  EXPECT_LT(claims.size(), 70u);
  // The child exits with 2 if a header is accepted, 1 if its peak memory grew by 32 MiB or more,
  // and 0 otherwise. The message on stderr is also what EXPECT_EXIT matches, so it must be printed
  // on the way to the exit.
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

// The source has a red left column and a clear blue right one. Going from two columns to four,
// target column 2 has its centre at source x 1.25, between the two column centres at 0.5 and 1.5,
// so it is the place where the colours could mix.
TEST(BitmapImageRepTests, ScalingKeepsFlatColourAndDoesNotBleedFromTransparentPixels) {
  auto source = BitmapImageRep::make(2, 2);
  for (int y = 0; y < 2; ++y) {
    source->setPixel(0, y, red);
    source->setPixel(1, y, clearBlue);
  }
  auto target = BitmapImageRep::make(4, 3);
  const auto image = Image::make(source->size());
  image->addRepresentation(source);
  ASSERT_TRUE(image->drawInBitmap(*target));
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
  EXPECT_EQ(image->size(), (Size{2, 1}));
  ASSERT_EQ(image->representations().size(), 1u);
  // Sent by selector name to an object held as a plain Value, so this also checks that the method
  // registered for NSImageRep is found from the bitmap subclass.
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(image->representations()[0]), "pixelsWide"), 2);

  auto target = BitmapImageRep::make(1, 1);
  EXPECT_TRUE(image->drawInBitmap(*target));
  // An image with a size but no representation has nothing to paint, and drawing reports that by
  // returning false.
  EXPECT_FALSE(Image::make({3, 3})->drawInBitmap(*target));
  // The signature is that of a GIF, but no screen or frame follows it, so no image may be made.
  EXPECT_FALSE(Image::makeWithData(Data::fromString("GIF89a?")));
}

TEST(ImageTests, SizesCrossTheRuntimeAsGeometryDoes) {
  // A two-number array stands in for the Size argument, and the runtime's conversion has to turn
  // it into width and height.
  const objc::Array size{10.5, 4};
  const auto image = objc::send<objc::Ref<Image>>(objc::getClass("NSImage"), "initWithSize:", size);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{10.5, 4}));
  EXPECT_EQ(objc::send<Size>(image, "size"), (Size{10.5, 4}));
}

objc::Ref<BitmapImageRep> filled(std::int64_t width, std::int64_t height, RGBAPixel colour) {
  auto bitmap = BitmapImageRep::make(width, height);
  for (std::int64_t y = 0; y < height; ++y)
    for (std::int64_t x = 0; x < width; ++x) bitmap->setPixel(x, y, colour);
  return bitmap;
}

objc::Ref<Image> imageOf(objc::Ref<BitmapImageRep> bitmap) {
  auto image = Image::make(bitmap->size());
  image->addRepresentation(std::move(bitmap));
  return image;
}

// The returned reference belongs to the image and lasts only while the image keeps that
// representation. The count check does not stop the test, but an empty list or a representation of
// another kind throws.
const BitmapImageRep& onlyBitmap(const Image& image) {
  EXPECT_EQ(image.representations().size(), 1u);
  return dynamic_cast<const BitmapImageRep&>(*image.representations().at(0));
}

TEST(BitmapImageRepTests, TIFFRoundTripKeepsEveryPixel) {
  const auto tiff = twoByOne()->tiffData();
  ASSERT_TRUE(tiff);
  const auto decoded = BitmapImageRep::imageRepWithData(*tiff);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (Size{2, 1}));
  EXPECT_EQ(decoded->pixelAt(0, 0), red);
  EXPECT_EQ(decoded->pixelAt(1, 0), (RGBAPixel{0, 128, 0, 64}));
  const auto image = Image::makeWithData(*tiff);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{2, 1}));
}

TEST(BitmapImageRepTests, TIFFOfOtherLayoutsDecodesAndBrokenTIFFIsRefused) {
  // An 8-bit grey TIFF of three pixels, 0, 128 and 255, written by another encoder.
  const std::vector<std::uint8_t> grey = {
      0x49, 0x49, 0x2a, 0x00, 0x08, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00,
      0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01,
      0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x11, 0x01,
      0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x7a, 0x00, 0x00, 0x00, 0x15, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x16, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x17, 0x01,
      0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xff};
  const auto decoded = BitmapImageRep::imageRepWithData(Data(grey));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->pixelsWide(), 3);
  EXPECT_EQ(decoded->pixelAt(0, 0), (RGBAPixel{0, 0, 0, 255}));
  EXPECT_EQ(decoded->pixelAt(1, 0), (RGBAPixel{128, 128, 128, 255}));
  EXPECT_EQ(decoded->pixelAt(2, 0), (RGBAPixel{255, 255, 255, 255}));

  // The same file with only its dimensions changed, low byte first. 0x86a0 is 34464, so the claim
  // comes to more than a billion pixels with three bytes of data behind it.
  std::vector<std::uint8_t> huge = grey;
  huge[18] = 0xa0;  // the width: 0x86a0 wide
  huge[19] = 0x86;
  huge[30] = 0xa0;  // and as high
  huge[31] = 0x86;
  // Besides the oversized claim, the loop tries a TIFF cut to sixty bytes, a bare byte-order mark
  // with its 42, and a header whose first directory would start at byte 8, exactly where the data
  // ends.
  const auto own = *filled(4, 4, red)->tiffData();
  for (const auto& bytes : {std::vector<std::uint8_t>(own.vector().begin(), own.vector().begin() + 60), huge,
                            std::vector<std::uint8_t>{'I', 'I', 42, 0}, std::vector<std::uint8_t>{'M', 'M', 0, 42, 0, 0, 0, 8}}) {
    EXPECT_FALSE(BitmapImageRep::imageRepWithData(Data(bytes))) << bytes.size() << " bytes";
  }
}

TEST(BitmapImageRepTests, CompositingFollowsItsOperationPremultiplied) {
  struct Case {
    const char* name;
    CompositingOperation operation;
    double fraction;
    RGBAPixel source, destination, result;
  };
  constexpr RGBAPixel blue{0, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};
  // Mixing is done on premultiplied values, but pixels are read back with their colour restored.
  // Black at 0.35 has an alpha of 255 x 0.35, about 89, which leaves 255 - 89 = 166 of the white.
  // Red copied at half keeps its full 255 and only its alpha drops to 128.
  const Case cases[] = {
      {"red plus-darker blue is black", CompositingOperation::plusDarker, 1, red, blue, black},
      {"white plus-darker changes nothing", CompositingOperation::plusDarker, 1, white, {10, 200, 30, 255}, {10, 200, 30, 255}},
      {"black at 0.35 plus-darker white", CompositingOperation::plusDarker, 0.35, black, white, {166, 166, 166, 255}},
      {"plus-darker on transparent", CompositingOperation::plusDarker, 0.35, black, {0, 0, 0, 0}, {0, 0, 0, 89}},
      {"transparent source plus-darker", CompositingOperation::plusDarker, 1, {255, 0, 0, 0}, {10, 20, 30, 200}, {10, 20, 30, 200}},
      {"half red over blue", CompositingOperation::sourceOver, 1, {255, 0, 0, 128}, blue, {128, 0, 127, 255}},
      {"copy at half", CompositingOperation::copy, 0.5, red, blue, {255, 0, 0, 128}},
  };
  for (const auto& c : cases) {
    auto target = filled(1, 1, c.destination);
    target->composite(*filled(1, 1, c.source), 0, 0, c.operation, c.fraction);
    EXPECT_EQ(target->pixelAt(0, 0), c.result) << c.name;
  }
  // Raw values come from the platform's numbering; one that has no operation here gives nothing
  // instead of a nearby substitute.
  EXPECT_EQ(compositingOperationFromRawValue(11), CompositingOperation::plusDarker);
  EXPECT_FALSE(compositingOperationFromRawValue(3));
}

TEST(ImageTests, DrawingIntoAnImagePlacesTheSourceFromTheBottomLeft) {
  constexpr RGBAPixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
  const auto image = imageOf(filled(8, 8, white));
  // The size in points is now twice the bitmap's pixels. Drawing gives the image a bitmap to
  // match, which is why 16 pixels are expected below.
  image->setSize({16, 16});
  ASSERT_TRUE(image->drawImage(*imageOf(filled(2, 2, black)), Rect(4, 3, 8, 8), CompositingOperation::sourceOver, 1));
  EXPECT_EQ(image->size(), (Size{16, 16}));
  const auto& bitmap = onlyBitmap(*image);
  ASSERT_EQ(bitmap.pixelsWide(), 16);
  for (std::int64_t y = 0; y < 16; ++y)
    for (std::int64_t x = 0; x < 16; ++x) {
      // The rectangle runs from 3 to 11 above the bottom, which in rows counted from the top is 16
      // - 11 = 5 up to, but not including, 16 - 3 = 13.
      const bool inside = x >= 4 && x < 12 && y >= 16 - 11 && y < 16 - 3;
      EXPECT_EQ(bitmap.pixelAt(x, y), inside ? black : white) << x << "," << y;
    }

  // Nothing to draw from, or nothing to draw into: the image stays as it was.
  EXPECT_FALSE(image->drawImage(*Image::make({4, 4}), Rect(0, 0, 4, 4), CompositingOperation::copy, 1));
  EXPECT_EQ(onlyBitmap(*image).pixelAt(5, 6), black);
  // The target has no area, so there is no bitmap to draw into even though the source is good.
  EXPECT_FALSE(Image::make({0, 0})->drawImage(*image, Rect(0, 0, 1, 1), CompositingOperation::copy, 1));
}

TEST(ImageTests, TheFolderImageIsOurOwnAndCopiesDrawApart) {
  const auto folder = Image::named(ImageNameFolder);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->size(), (Size{32, 32}));
  const auto& pixels = onlyBitmap(*folder);
  EXPECT_EQ(pixels.pixelAt(0, 0).alpha, 0);
  EXPECT_EQ(pixels.pixelAt(16, 16).alpha, 255);
  EXPECT_FALSE(Image::named("NSNoSuchImage"));

  // The copy is resized and painted red all over; had it shared its bitmap with the original, the
  // folder's clear corner would now be red.
  const auto copy = folder->copy();
  copy->setSize({16, 16});
  ASSERT_TRUE(copy->drawImage(*imageOf(filled(1, 1, red)), Rect(0, 0, 16, 16), CompositingOperation::copy, 1));
  EXPECT_EQ(folder->size(), (Size{32, 32}));
  EXPECT_EQ(onlyBitmap(*folder).pixelAt(0, 0).alpha, 0);

  // The same picture is fetched by its registered name, written as TIFF and decoded again, and its
  // centre must still match.
  const auto named = objc::send(objc::getClass("NSImage"), "imageNamed:", "NSFolder");
  const auto tiff = objc::send<std::optional<Data>>(named, "TIFFRepresentation");
  ASSERT_TRUE(tiff);
  const auto decoded = Image::makeWithData(*tiff);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(onlyBitmap(*decoded).pixelAt(16, 16), pixels.pixelAt(16, 16));
}

TEST(ImageTests, TheStatusImagesAreASharedRingAndThreeColouredDots) {
  struct Expected {
    const char* name;
    RGBAPixel centre;
  };
  // The centre tells the images apart: the ring is clear inside, the dots are filled. All four
  // must have a clear corner and an opaque rim at column 8, row 2.
  const std::vector<Expected> table = {
      {ImageNameStatusNone, {0, 0, 0, 0}},
      {ImageNameStatusPartiallyAvailable, {255, 199, 0, 255}},
      {ImageNameStatusAvailable, {40, 200, 64, 255}},
      {ImageNameStatusUnavailable, {255, 59, 48, 255}},
  };
  for (const auto& [name, centre] : table) {
    SCOPED_TRACE(name);
    const auto image = Image::imageNamed(name);
    ASSERT_TRUE(image);
    // Compares the pointers, so a second lookup must return the very same object and not an equal
    // one.
    EXPECT_EQ(Image::imageNamed(name), image) << "shared";
    EXPECT_EQ(image->size(), (Size{16, 16}));
    const auto& pixels = onlyBitmap(*image);
    EXPECT_EQ(pixels.pixelAt(8, 8), centre);
    EXPECT_EQ(pixels.pixelAt(0, 0).alpha, 0);
    EXPECT_EQ(pixels.pixelAt(8, 2).alpha, 255) << "the rim is drawn";
  }
  EXPECT_EQ(onlyBitmap(*Image::imageNamed(ImageNameStatusNone)).pixelAt(8, 2), (RGBAPixel{142, 142, 147, 255}));
}

void writeFile(const std::filesystem::path& path, const Data& data) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
  // before a test reads the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

TEST(ImageTests, FilesLoadOnlyWhenRegularSmallEnoughAndAnImage) {
  TemporaryFolder folder;
  const auto png = *fixtures::solidBitmap(6, 4, red)->pngData();
  writeFile(folder / "icon.png", png);
  writeFile(folder / "notes.png", Data::fromString("not a picture"));
  // Opening a pipe for reading normally waits for a writer, and none ever comes, so a loader that
  // did not check for a regular file first could hang here.
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  {
    // Sparse: as big as the limit allows and one byte more, beginning like a PNG.
    std::ofstream big(folder / "big.png", std::ios::binary);
    big.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Extending the file leaves a hole, so it takes little disk space. Its start is a complete PNG,
  // which leaves its length as the reason to refuse it.
  std::filesystem::resize_file(folder / "big.png", Image::maximumFileSize + 1);

  const auto loaded = Image::makeWithContentsOfFile((folder / "icon.png").string());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->size(), (Size{6, 4}));
  // The last name is the folder itself, which exists but is not a regular file.
  for (const char* name : {"notes.png", "pipe.png", "big.png", "missing.png", "."})
    EXPECT_FALSE(Image::makeWithContentsOfFile((folder / name).string())) << name;

  const auto cls = objc::getClass("NSImage");
  const auto viaSelector = objc::send<objc::Ref<Image>>(cls, "initWithContentsOfFile:", (folder / "icon.png").string());
  ASSERT_TRUE(viaSelector);
  EXPECT_EQ(viaSelector->size(), (Size{6, 4}));
  // Where the C++ functions return a null reference, the selectors must answer nil.
  EXPECT_TRUE(objc::send(cls, "initWithContentsOfFile:", (folder / "pipe.png").string()).isNil());
  EXPECT_TRUE(objc::send(cls, "initWithData:", Data::fromString("text")).isNil());
  EXPECT_EQ(objc::send<objc::Ref<Image>>(cls, "initWithData:", png)->size(), (Size{6, 4}));
}

TEST(ImageTests, PasteboardsGiveImagesFromDataOrAFileURL) {
  TemporaryFolder folder;
  const auto bitmap = fixtures::solidBitmap(5, 5, red);
  writeFile(folder / "Dropped.PNG", *bitmap->pngData());
  // Real PNG bytes under a text extension: the refusal expected below can only come from the name,
  // since the content would decode.
  writeFile(folder / "notes.txt", *bitmap->pngData());
  const auto fileURL = [&](const char* name) { return URL::fileURLWithPath(folder / name)->absoluteString(); };

  struct Case {
    const char* name;
    std::string type;
    Data data;
    bool canInit;
    bool makes;
  };
  // The two answers can differ. Whether a pasteboard is acceptable is judged by its type and, for
  // a file URL, by the extension, without decoding. So text labelled as PNG and a missing .png
  // file are both accepted at first and still give no image.
  const Case cases[] = {
      {"PNG data", PasteboardTypePNG, *bitmap->pngData(), true, true},
      {"TIFF data", PasteboardTypeTIFF, *bitmap->tiffData(), true, true},
      {"JPEG data", "public.jpeg", fixtures::jpegFile(*bitmap), true, true},
      {"PNG claimed, text given", PasteboardTypePNG, Data::fromString("no image"), true, false},
      {"file URL of an image, upper-case extension", PasteboardTypeFileURL, Data::fromString(fileURL("Dropped.PNG")), true, true},
      {"file URL of a text file", PasteboardTypeFileURL, Data::fromString(fileURL("notes.txt")), false, false},
      {"file URL of nothing", PasteboardTypeFileURL, Data::fromString(fileURL("gone.png")), true, false},
      {"web URL", PasteboardTypeFileURL, Data::fromString("https://example.org/a.png"), false, false},
      {"text only", PasteboardTypeString, Data::fromString("a.png"), false, false},
  };
  for (const auto& c : cases) {
    const auto board = Pasteboard::make();
    board->declareTypes({c.type}, nullptr);
    board->setData(c.data, c.type);
    EXPECT_EQ(Image::canInitWithPasteboard(*board), c.canInit) << c.name;
    const auto image = Image::makeWithPasteboard(*board);
    EXPECT_EQ(static_cast<bool>(image), c.makes) << c.name;
    if (image) {
      EXPECT_EQ(image->size(), (Size{5, 5})) << c.name;
    }
    // The selector must give the same answer as the C++ function for the same board.
    EXPECT_EQ(objc::send<bool>(objc::getClass("NSImage"), "canInitWithPasteboard:", board), c.canInit) << c.name;
  }
  const auto types = objc::send<std::vector<std::string>>(objc::getClass("NSImage"), "imageTypes");
  EXPECT_EQ(types, Image::imageTypes());
  for (const char* type : {PasteboardTypePNG, PasteboardTypeTIFF, "public.jpeg", "com.compuserve.gif", "com.microsoft.bmp",
                           "com.adobe.photoshop-image", "com.adobe.pdf"})
    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
}

TEST(ImageTests, AnImageWhoseSizeWasNeverSetShowsItsFirstRepresentations) {
  const auto image = objc::send<objc::Ref<Image>>(objc::getClass("NSImage"), "init");
  EXPECT_EQ(image->size(), (Size{0, 0}));
  auto bitmap = fixtures::solidBitmap(32, 32, red);
  // The bitmap has 32 pixels a side but says 16 points, so the image must take the
  // representation's size and not its pixel count.
  bitmap->setSize({16, 16});
  image->addRepresentation(bitmap);
  // A larger second representation must not change the answer, because the first one decides.
  image->addRepresentation(fixtures::solidBitmap(48, 48, red));
  EXPECT_EQ(image->size(), (Size{16, 16}));
  EXPECT_EQ(image->copy()->size(), (Size{16, 16}));
  // Zero set on purpose is different from a size never set, although both read as zero before a
  // representation is added. A copy must carry that difference along.
  image->setSize({0, 0});
  EXPECT_EQ(image->size(), (Size{0, 0})) << "a size set, even zero, is kept";
  EXPECT_EQ(image->copy()->size(), (Size{0, 0}));
}

TEST(ImageTests, TheListViewTemplateIsDrawnHere) {
  const auto image = Image::named(ImageNameListViewTemplate);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->isTemplate());
  EXPECT_EQ(image->size(), (Size{18, 14}));
  // Drawn into a bitmap instead of read from a representation, so the test does not depend on how
  // the template is stored.
  auto pixels = BitmapImageRep::make(18, 14);
  ASSERT_TRUE(image->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 0).alpha, 0);
  EXPECT_EQ(pixels->pixelAt(10, 1), (RGBAPixel{0, 0, 0, 255}));
  EXPECT_EQ(Image::imageNamed(ImageNameListViewTemplate), Image::imageNamed(ImageNameListViewTemplate));
}

TEST(ImageTests, TheShareImageIsASharedTemplateOfAnArrowOutOfABox) {
  const auto share = Image::imageNamed(ImageNameShareTemplate);
  ASSERT_TRUE(share);
  EXPECT_EQ(Image::imageNamed(ImageNameShareTemplate), share);
  EXPECT_TRUE(share->isTemplate());
  // The folder is a full-colour picture, so the template mark must not be given to every named
  // image.
  EXPECT_FALSE(Image::imageNamed(ImageNameFolder)->isTemplate());
  EXPECT_EQ(share->size(), (Size{16, 16}));
  const auto& pixels = onlyBitmap(*share);
  EXPECT_EQ(pixels.pixelAt(7, 2).alpha, 255) << "the arrow's tip";
  EXPECT_EQ(pixels.pixelAt(8, 14).alpha, 255) << "the box's floor";
  EXPECT_EQ(pixels.pixelAt(8, 12).alpha, 0) << "inside the box";
  EXPECT_EQ(pixels.pixelAt(0, 0).alpha, 0);
}

// What the tests draw into an image: a red square in the lower left, a two-point blue outline.
void drawSquares() {
  // The context is whichever one a locked focus or a running handler has made current. A failed
  // ASSERT_TRUE leaves only this helper, and the calling test goes on.
  auto* context = GraphicsContext::current();
  ASSERT_TRUE(context);
  context->fill({0, 0, 4, 4}, Color::makeSRGB(1, 0, 0, 1));
  context->setStrokeColor(Color::makeSRGB(0, 0, 1, 1));
  // The stroke lies half on each side of the path, so a width of 2 around the square from 5 to 7
  // covers 4 to 8 and leaves no gap in the middle.
  context->strokePath({{PathPart::Kind::rect, {5, 5, 2, 2}}}, 2);
}

TEST(ImageTests, DrawingWithTheFocusIsRecordedOnTheImageAndPaintedAtAnySize) {
  const auto image = Image::make({8, 8});
  EXPECT_FALSE(image->recordedDrawing());
  // Unlocking without a lock must do nothing, and in particular must not add an empty recording.
  image->unlockFocus();
  EXPECT_TRUE(image->representations().empty()) << "no focus to give up";
  objc::send(objc::Value(image), "lockFocus");
  drawSquares();
  objc::send(objc::Value(image), "unlockFocus");
  EXPECT_FALSE(GraphicsContext::current()) << "the focus is given up";

  const auto drawing = image->recordedDrawing();
  ASSERT_TRUE(drawing);
  // Two operations are the fill and the stroke alone: the image was empty when the focus was
  // taken, so no earlier content was recorded before them.
  ASSERT_EQ(drawing->operations().size(), 2u);
  EXPECT_EQ(drawing->operations()[0].kind, "fill");
  EXPECT_EQ(drawing->operations()[0].rect, (Rect{0, 0, 4, 4}));
  EXPECT_EQ(drawing->operations()[1].kind, "strokePath");
  EXPECT_EQ(drawing->operations()[1].lineWidth, 2);

  // Twice the size: the square covers the lower-left quarter (rows count from the top).
  auto pixels = BitmapImageRep::make(16, 16);
  ASSERT_TRUE(image->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(1, 14), red);
  // Column 7, row 8 is the last pixel inside the square's upper right corner once 4 points have
  // become 8 pixels.
  EXPECT_EQ(pixels->pixelAt(7, 8), red);
  EXPECT_EQ(pixels->pixelAt(14, 14).alpha, 0);
  // The edge at x 5 falls on column 10 at twice the size, and its doubled width of 4 covers
  // columns 8 to 11.
  EXPECT_EQ(pixels->pixelAt(10, 3), (RGBAPixel{0, 0, 255, 255})) << "the outline's left edge, scaled";

  // A second focus starts from what the image shows.
  image->lockFocus();
  image->unlockFocus();
  // The only operation is the earlier content, drawn as an image when the focus was taken.
  // Painting it must still show the red square, which proves the recording does not depend on the
  // representations it replaced.
  ASSERT_EQ(image->recordedDrawing()->operations().size(), 1u);
  EXPECT_EQ(image->recordedDrawing()->operations()[0].kind, "image");
  pixels = BitmapImageRep::make(8, 8);
  ASSERT_TRUE(image->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 7), red);
}

TEST(ImageTests, ADrawingHandlerDrawsEachTimeInUnflippedCoordinates) {
  int runs = 0;
  const auto image = objc::send(objc::Value(objc::getClass("NSImage")), "imageWithSize:flipped:drawingHandler:", Size{8, 8},
                                true, std::function<bool(Rect)>([&](Rect bounds) {
                                  ++runs;
                                  EXPECT_EQ(bounds, (Rect{0, 0, 8, 8}));
                                  drawSquares();
                                  return true;
                                }));
  const auto& drawn = dynamic_cast<Image&>(**image.object());
  const auto drawing = drawn.recordedDrawing();
  ASSERT_TRUE(drawing);
  // In an 8-point-high flipped image the square's y becomes 8 - 0 - 4 = 4, so the recording itself
  // is already in bottom-left coordinates.
  EXPECT_EQ(drawing->operations()[0].rect, (Rect{0, 4, 4, 4})) << "flipped: the square is at the top";
  auto pixels = BitmapImageRep::make(8, 8);
  ASSERT_TRUE(drawn.drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 0), red);
  // One run came from recordedDrawing and one from drawInBitmap; making the image ran nothing.
  EXPECT_EQ(runs, 2);

  // A handler that returns false gives no drawing at all, and painting the image fails too instead
  // of showing an empty picture.
  const auto refusing = Image::makeWithDrawingHandler({8, 8}, false, [](Rect) { return false; });
  EXPECT_FALSE(refusing->recordedDrawing());
  EXPECT_FALSE(refusing->drawInBitmap(*pixels));
}

}  // namespace
}  // namespace ns
