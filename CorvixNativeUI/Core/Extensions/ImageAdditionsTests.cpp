/*
 * Checks the image helpers against small bitmaps built in memory, whose pixels are known, so that
 * expected colours and sizes can be worked out by hand. Encoded text comes from `base64PNG`,
 * one-colour images from `solid`, and `bitmapOf` reads pixels back out of a result. Sizes in
 * points and counts of pixels are checked apart, because they differ once an image is resized or
 * drawn for a screen of scale 2. Bad input has two expected outcomes, depending on the function:
 * no object at all, or an image without representations.
 */
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/TemporaryFolder.h"

namespace {

std::string base64PNG(std::int64_t width, std::int64_t height) {
  return ns::base64Encode(*ns::BitmapImageRep::make(width, height)->pngData());
}

TEST(NSImageExtensionsTests, DecodesBase64ImagesEvenWithLineBreaks) {
  std::string text = base64PNG(3, 2);
  // Position 10 is no multiple of 4, so the line break splits a base64 group, and a decoder must
  // drop blanks before it forms groups. The next position counts the two characters just inserted:
  // 30 here is 28 in the original text.
  text.insert(10, "\r\n");
  text.insert(30, " \t");
  const auto bitmap = vx_bitmapImageRepWithBase64String(text);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelsWide(), 3);
  const auto image = vx_imageWithBase64String(text);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::Size{3, 2}));
  EXPECT_EQ(image->representations().size(), 1u);
}

TEST(NSImageExtensionsTests, TextThatIsNoImageGivesNothing) {
  // The cases fail at different stages: no text, characters outside the alphabet, sound base64
  // whose bytes are no picture, and five characters, where the one left after a group of four
  // holds only 6 bits and cannot make a byte.
  for (const std::string_view text : {"", "not base64 at all!", "aGVsbG8gd29ybGQ=" /* "hello world" */, "Zm9vY"}) {
    EXPECT_FALSE(vx_bitmapImageRepWithBase64String(text)) << text;
    EXPECT_FALSE(vx_imageWithBase64String(text)) << text;
  }
}

TEST(NSImageExtensionsTests, InitializersBySelector) {
  const std::string text = base64PNG(4, 1);
  // The initialiser goes to the class itself, with no alloc before it; the form in two steps is
  // tried for the image below.
  const auto bitmap =
      objc::send<objc::Ref<ns::BitmapImageRep>>(objc::getClass("NSBitmapImageRep"), "vx_initWithBase64String:", text);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelsWide(), 4);
  const auto image = objc::send<objc::Ref<ns::Image>>(objc::getClass("NSImage"), "vx_initWithBase64String:", text);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::Size{4, 1}));
  EXPECT_TRUE(objc::send(objc::getClass("NSImage"), "vx_initWithBase64String:", "bm9wZQ==").isNil());

  const objc::Value allocated = objc::send(objc::getClass("NSImage"), "alloc");  // alloc, then initialise
  const auto twoSteps = objc::send<objc::Ref<ns::Image>>(allocated, "vx_initWithBase64String:", text);
  ASSERT_TRUE(twoSteps);
  EXPECT_EQ(twoSteps->size(), (ns::Size{4, 1}));
}

}  // namespace

namespace {

constexpr ns::RGBAPixel red{255, 0, 0, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};

// The image takes its size in points from the fresh bitmap, so one pixel is one point until a test
// calls `setSize`. That size has to be read before the bitmap is moved into the image, since the
// local reference is given up there.
objc::Ref<ns::Image> solid(std::int64_t width, std::int64_t height, ns::RGBAPixel colour) {
  auto bitmap = ns::BitmapImageRep::make(width, height);
  for (std::int64_t y = 0; y < height; ++y)
    for (std::int64_t x = 0; x < width; ++x) bitmap->setPixel(x, y, colour);
  auto image = ns::Image::make(bitmap->size());
  image->addRepresentation(std::move(bitmap));
  return image;
}

// A wrong expectation throws instead of reading bad memory: `at` for an index out of range, the
// reference cast for a representation that is not a bitmap. The result owns nothing, so the image
// must outlive it.
const ns::BitmapImageRep& bitmapOf(const ns::Image& image, std::size_t index = 0) {
  return dynamic_cast<const ns::BitmapImageRep&>(*image.representations().at(index));
}

TEST(NSImageExtensionsTests, UniformSizes) {
  struct Case {
    ns::Size size;
    bool keep;
    ns::Size expected;
  };
  // With proportions kept, the longer side becomes 32 and the other follows by the same factor: 64
  // x 32 is scaled by 32 / 64 to 32 x 16, and 0 x 10 by 3.2 to 0 x 32. Without them both sides
  // become 32.
  const Case cases[] = {
      {{64, 32}, true, {32, 16}}, {{32, 64}, true, {16, 32}}, {{40, 40}, true, {32, 32}},
      {{64, 32}, false, {32, 32}}, {{0, 0}, true, {32, 32}} /* no 0 / 0 */, {{0, 10}, true, {0, 32}},
  };
  for (const auto& c : cases) {
    const auto image = ns::Image::make(c.size);
    vx_setUniformSize(*image, 32, c.keep);
    EXPECT_EQ(image->size(), c.expected) << c.size.width << "x" << c.size.height << " keep " << c.keep;
  }
  const auto image = ns::Image::make({8, 4});
  // Refused values must leave the size alone, so 8 x 4 has to survive all three calls.
  for (const double bad : {std::nan(""), HUGE_VAL, -1.0}) vx_setUniformSize(*image, bad, true);
  EXPECT_EQ(image->size(), (ns::Size{8, 4}));
}

TEST(NSImageExtensionsTests, GeneratedBitmapsFollowTheScreenAndTheBudget) {
  // A width below one point gives nothing, although half a point would cover one whole pixel at
  // scale 2.
  const auto half = solid(1, 10, red);
  half->setSize({0.5, 10});
  EXPECT_FALSE(vx_generatedBitmapImageRepresentation(*half));
  const auto image = solid(4, 4, red);
  image->setSize({10, 10});
  const auto generated = vx_generatedBitmapImageRepresentation(*image);  // the default screen's scale is 2
  ASSERT_TRUE(generated);
  // 10 points at scale 2 make 20 pixels, whatever the 4 x 4 source has. The last pixel, at 19, 19,
  // shows that the drawing was stretched over the whole bitmap.
  EXPECT_EQ(generated->pixelsWide(), 20);
  EXPECT_EQ(generated->pixelsHigh(), 20);
  EXPECT_EQ(generated->size(), (ns::Size{10, 10}));
  EXPECT_EQ(generated->pixelAt(19, 19), red);
  // The last size is finite but too large: 1e6 points a side are 2e6 pixels at scale 2, so 4e12
  // pixels in all.
  for (const ns::Size bad : {ns::Size{std::nan(""), 10}, ns::Size{HUGE_VAL, 10}, ns::Size{1e6, 1e6}}) {
    image->setSize(bad);
    EXPECT_FALSE(vx_generatedBitmapImageRepresentation(*image)) << bad.width;
  }
}

TEST(NSImageExtensionsTests, MasksLetThroughWhereTheyAreDarkOneBitmapPerSizeInOrder) {
  const auto image = solid(8, 8, red);
  image->setTemplate(true);
  // The left half black, the right half white.
  auto maskPixels = ns::BitmapImageRep::make(2, 1);
  maskPixels->setPixel(0, 0, black);
  maskPixels->setPixel(1, 0, white);
  const auto mask = ns::Image::make({2, 1});
  mask->addRepresentation(maskPixels);

  // An empty list of sizes is a valid request, answered by an image without bitmaps and not by a
  // failure.
  const auto none = vx_imageWithMask(*image, *mask, {});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->size(), (ns::Size{8, 8}));
  EXPECT_TRUE(none->representations().empty());

  // The listed sizes belong to the bitmaps, at one pixel per point here, while the image keeps the
  // 8 x 8 of its source.
  const auto masked = vx_imageWithMask(*image, *mask, {{16, 16}, {32, 32}});
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->size(), (ns::Size{8, 8}));
  EXPECT_TRUE(masked->isTemplate());
  ASSERT_EQ(masked->representations().size(), 2u);
  EXPECT_EQ(bitmapOf(*masked, 0).pixelsWide(), 16);
  EXPECT_EQ(bitmapOf(*masked, 1).pixelsWide(), 32);
  EXPECT_EQ(bitmapOf(*masked, 1).size(), (ns::Size{32, 32}));
  // Stretched to 16 columns, the mask is black in columns 0 to 7 and white in 8 to 15. Columns 1
  // and 14 lie well away from the seam, where scaling may blend the two.
  EXPECT_EQ(bitmapOf(*masked, 0).pixelAt(1, 8), red);
  EXPECT_EQ(bitmapOf(*masked, 0).pixelAt(14, 8).alpha, 0);

  EXPECT_FALSE(vx_imageWithMask(*image, *mask, {{16, 16}, {std::nan(""), 4}})) << "one failing size fails all";
  EXPECT_FALSE(vx_imageWithMask(*image, *ns::Image::make({2, 2}), {{16, 16}})) << "a mask without pixels";

  // The overlay shows where the mask hides the image: column 14, transparent in the result above,
  // is now opaque blue, though the overlay has a single pixel to stretch.
  const auto overlaid = vx_maskedImageWithOverlay(*image, *solid(1, 1, {0, 0, 255, 255}), *mask, {{16, 16}});
  ASSERT_TRUE(overlaid);
  ASSERT_EQ(overlaid->representations().size(), 1u);
  EXPECT_EQ(bitmapOf(*overlaid).pixelAt(14, 8), (ns::RGBAPixel{0, 0, 255, 255}));
}

TEST(NSImageExtensionsTests, OverlaysDrawOverEachBitmapAndSkipWhatCannotBeDrawn) {
  const auto base = solid(4, 4, red);
  // A colour image draws on demand and holds no pixels, so the base now has two representations of
  // which only the first is a bitmap.
  base->addRepresentation(vx_imageWithColor(ns::Color::white(), {4, 4}, 0)->representations().front());
  auto half = ns::BitmapImageRep::make(2, 1);
  half->setPixel(0, 0, {0, 0, 255, 255});  // the right half stays transparent
  const auto overlay = ns::Image::make({2, 1});
  overlay->addRepresentation(half);

  const auto result = vx_imageWithOverlay(*base, *overlay);
  EXPECT_EQ(result->size(), (ns::Size{4, 4}));
  ASSERT_EQ(result->representations().size(), 1u) << "the drawn-on-demand representation is skipped";
  // The overlay's two pixels spread over four columns: 0 and 1 turn blue, while 2 and 3 lie under
  // its transparent half and stay red.
  EXPECT_EQ(bitmapOf(*result).pixelAt(0, 2), (ns::RGBAPixel{0, 0, 255, 255}));
  EXPECT_EQ(bitmapOf(*result).pixelAt(3, 2), red);
  // An overlay with nothing to draw leaves no bitmaps, but the image itself is still returned.
  EXPECT_TRUE(vx_imageWithOverlay(*base, *ns::Image::make({1, 1}))->representations().empty());
}

TEST(NSImageExtensionsTests, TintDimInvertAndTheirTemplateFlags) {
  const auto image = solid(2, 2, red);
  image->setTemplate(true);

  // A template image is drawn from its alpha alone, so a tinted result that kept the flag would
  // lose its new colour on screen.
  const auto tinted = vx_tintedImage(*image, *ns::Color::make(0, 0, 1, 1));
  EXPECT_FALSE(tinted->isTemplate());
  ASSERT_EQ(tinted->representations().size(), 1u);
  EXPECT_EQ(tinted->representations().front()->pixelsWide(), 2);
  // Drawn on demand only: the generated bitmap is tinted instead.
  const auto vectorOnly = vx_tintedImage(*vx_imageWithColor(ns::Color::white(), {3, 3}, 0), *ns::Color::red());
  ASSERT_EQ(vectorOnly->representations().size(), 1u);
  // 3 points at the default scale of 2 give 6 pixels, and the size in points stays 3.
  EXPECT_EQ(vectorOnly->representations().front()->pixelsWide(), 6);
  EXPECT_EQ(vectorOnly->representations().front()->size(), (ns::Size{3, 3}));

  const auto dimmed = vx_dimmedImage(*image, 0.5);
  EXPECT_FALSE(dimmed->isTemplate());
  // Half of 255 is 127.5, so the tolerance accepts either rounding. Red stays 255 because only the
  // alpha is reduced, and the pixel is read without being multiplied by it.
  EXPECT_NEAR(bitmapOf(*dimmed).pixelAt(1, 1).alpha, 128, 1);
  EXPECT_EQ(bitmapOf(*dimmed).pixelAt(1, 1).red, 255);

  const auto inverted = vx_invertedImage(*image);
  ASSERT_TRUE(inverted);
  // Each colour channel becomes 255 minus its value and the alpha is kept, so opaque red turns
  // into opaque cyan.
  EXPECT_EQ(bitmapOf(*inverted).pixelAt(0, 0), (ns::RGBAPixel{0, 255, 255, 255}));
  EXPECT_EQ(inverted->size(), (ns::Size{2, 2}));
  EXPECT_FALSE(vx_invertedImage(*ns::Image::make({2, 2})));

  // Resizing leaves the colours alone, so the template flag stays. The bitmap gets one pixel per
  // point, 6 and not 12, unlike the generated bitmaps above.
  const auto resized = vx_resizedImage(*image, {6, 4});
  EXPECT_TRUE(resized->isTemplate());
  EXPECT_EQ(resized->size(), (ns::Size{6, 4}));
  EXPECT_EQ(bitmapOf(*resized).pixelsWide(), 6);
  EXPECT_EQ(bitmapOf(*resized).pixelAt(5, 3), red);
  // Resizing to a bad size gives an image without bitmaps, while copying gives no image. The
  // copy's height is -1 in each turn, so it must fail even where the width alone would do.
  for (const ns::Size bad : {ns::Size{std::nan(""), 4}, ns::Size{-3, 4}, ns::Size{1e5, 1e5}}) {
    const auto none = vx_resizedImage(*image, bad);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->representations().empty()) << bad.width;
    EXPECT_FALSE(vx_copyWithSize(*image, ns::Size{bad.width, -1}));
  }
  const auto copy = vx_copyWithSize(*image, {9, 9});
  EXPECT_EQ(copy->size(), (ns::Size{9, 9}));
  EXPECT_EQ(image->size(), (ns::Size{2, 2}));
}

TEST(NSImageExtensionsTests, PNGAndBase64RoundTripsKeepSizeAndPixels) {
  auto bitmap = ns::BitmapImageRep::make(3, 2);
  bitmap->setPixel(0, 0, red);
  // A half-transparent pixel is the harder case: multiplied by its alpha, 128 would be stored as
  // 32 and come back as 127.5, so an exact 128 shows that no such rounding took place.
  bitmap->setPixel(2, 1, {0, 128, 0, 64});
  const auto image = ns::Image::make({3, 2});
  image->addRepresentation(bitmap);
  const auto text = vx_base64EncodedPNGString(*image);
  ASSERT_TRUE(text);
  // The encoder must write a single line, although the decoder accepts breaks.
  EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);
  const auto decoded = vx_imageWithBase64String(*text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(bitmapOf(*decoded).pixelsWide(), 3);
  EXPECT_EQ(bitmapOf(*decoded).pixelAt(0, 0), red);
  EXPECT_EQ(bitmapOf(*decoded).pixelAt(2, 1), (ns::RGBAPixel{0, 128, 0, 64}));
  EXPECT_FALSE(vx_pngData(*ns::Image::make({3, 3})));
  EXPECT_FALSE(vx_base64EncodedPNGString(*ns::Image::make({3, 3})));
}

// The PNG claims 16384 x 16384 pixels in a few dozen bytes; the child's address space could not
// hold them, so an allocation before the check would fail the child.
TEST(NSImageExtensionsTests, AHugeClaimOrSizeGivesNothingWithoutAllocatingIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve address space of their own";
#else
  const std::string claim = "iVBORw0KGgoAAAANSUhEUgAAQAAAAEAACAYAAACpyBCEAAAACUlEQVR4nGMAAAABAAFe/335AAAAAElFTkSuQmCC";
  const auto small = solid(2, 2, red);
  // The child's result tells the causes apart: 2 and 3 mean that the limit could not be set up, 1
  // that a helper returned something, and 0 that all of them refused.
  const int status = runInChild([&] {
    long pages = 0;
    if (std::ifstream statm("/proc/self/statm"); !(statm >> pages)) return 2;
    // The first number in statm is the address space in use, counted in pages. The limit leaves 64
    // MiB above it, whereas 16384 x 16384 pixels at four bytes each need 1 GiB.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{64} << 20);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) return 3;
    if (vx_imageWithBase64String(claim) || vx_bitmapImageRepWithBase64String(claim)) return 1;
    if (!vx_resizedImage(*small, {16384, 16384})->representations().empty()) return 1;
    small->setSize({16384, 16384});
    return vx_generatedBitmapImageRepresentation(*small) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
#endif
}

TEST(NSImageExtensionsTests, ColourImagesFillTheSquareOrLeaveTheCornersTransparent) {
  const auto square = vx_imageWithColor(ns::Color::red(), {10, 10}, 0);
  EXPECT_EQ(square->size(), (ns::Size{10, 10}));
  auto pixels = ns::BitmapImageRep::make(10, 10);
  ASSERT_TRUE(square->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 0), red);
  EXPECT_EQ(pixels->pixelAt(9, 9), red);

  const auto rounded = vx_imageWithColor(ns::Color::red(), {10, 10}, 4);
  // The bitmap is used again on purpose: its corners were opaque red, so an alpha of 0 shows that
  // drawing replaces the old pixels and does not merely paint over them.
  ASSERT_TRUE(rounded->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 0).alpha, 0);
  EXPECT_EQ(pixels->pixelAt(9, 0).alpha, 0);
  EXPECT_EQ(pixels->pixelAt(9, 9).alpha, 0);
  EXPECT_EQ(pixels->pixelAt(5, 5), red);
  // A radius of 4 rounds only columns 0 to 3 and 6 to 9 of the top row, so column 5 is filled
  // right up to the edge.
  EXPECT_EQ(pixels->pixelAt(5, 0), red);
}

TEST(NSImageExtensionsTests, NamedImagesAreSharedSoIsTheirTemplateFlag) {
  const auto registered = solid(1, 1, red);
  ASSERT_TRUE(registered->setName("CorvixTestDot"));
  EXPECT_FALSE(solid(1, 1, red)->setName("CorvixTestDot")) << "taken";
  const auto first = vx_namedImage("CorvixTestDot", true);
  EXPECT_EQ(first, registered);
  EXPECT_TRUE(registered->isTemplate());
  // The lookup returns the registered object itself, so passing false here clears the flag for
  // everyone who holds the image.
  const auto bySelector = objc::send(objc::getClass("NSImage"), "initWithVx_named:isTemplate:", "CorvixTestDot", false);
  EXPECT_EQ(bySelector.object()->get(), registered.get());
  EXPECT_FALSE(registered->isTemplate());
  EXPECT_FALSE(vx_namedImage("CorvixNoSuchImage", true));
  EXPECT_EQ(ns::Image::imageNamed(ns::ImageNameFolder), ns::Image::imageNamed(ns::ImageNameFolder));
  // Giving up the name ends the lookup, and keeps the entry from reaching other tests in the same
  // process.
  registered->setName(std::nullopt);
  EXPECT_FALSE(ns::Image::imageNamed("CorvixTestDot"));
}

TEST(NSImageExtensionsTests, BundleImagesAreTheBundlesPNGResources) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder / "Test.bundle/Contents/Resources");
  // The lambda runs at once and gives the PNG as a string with an explicit length, because the
  // data contains zero bytes. The stream is a temporary, so the file is closed and complete before
  // the bundle is opened.
  std::ofstream(folder / "Test.bundle/Contents/Resources/dot.png", std::ios::binary) << [] {
    const auto data = *dynamic_cast<const ns::BitmapImageRep&>(*solid(2, 3, red)->representations().front()).pngData();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }();
  std::ofstream(folder / "Test.bundle/Contents/Resources/broken.png") << "not a picture";
  const auto bundle = ns::Bundle::atPath(folder / "Test.bundle");
  ASSERT_TRUE(bundle);
  const auto image = vx_imageWithNamed("dot", *bundle, true);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::Size{2, 3}));
  EXPECT_TRUE(image->isTemplate());
  // The first image was made a template; this one is not, so the two loads share no object, unlike
  // named images.
  EXPECT_FALSE(vx_imageWithNamed("dot", *bundle)->isTemplate()) << "a new image each time";
  // One file exists but cannot be decoded, the other does not exist; both give nothing.
  EXPECT_FALSE(vx_imageWithNamed("broken", *bundle));
  EXPECT_FALSE(vx_imageWithNamed("missing", *bundle));
  EXPECT_TRUE(objc::send(objc::Value(bundle), "imageForResource:", "dot").object());
}

}  // namespace
