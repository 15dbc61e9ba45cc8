/*
 * Checks how images turn into stored icon entries and back, using small generated bitmaps and PDF
 * pages as input. The helpers build an image from chosen representations and reduce results to
 * sizes or pixels, so that a test can compare them with a table of cases. Encoding is checked by
 * decoding its own entries again, and decoding by counting representations and logged warnings.
 * Some calls go through the object runtime by selector and others straight to C++, so both ways in
 * are covered. The class does its work on the main thread, so the one test that calls from a
 * worker keeps the main run loop turning.
 */
#include "CorvixNativeUI/Images/VXCorvaneCustomImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Send.h"
#include "Platform/AppKit/PDFImageRep.h"
#include "Platform/AppKit/Screen.h"
#include "testsupport/ImageFixtures.h"
#include "testsupport/RecordingLogger.h"

namespace {

// A square or oblong bitmap whose pixels tell it apart from any other size.
objc::Ref<ns::BitmapImageRep> bitmap(std::int64_t wide, std::int64_t high = 0) {
  // A height of 0 stands for the width: bitmap(16) is 16 x 16, while bitmap(32, 16) is 32 x 16.
  auto made = ns::BitmapImageRep::make(wide, high ? high : wide);
  // Red starts at the width and grows by 7 per column, wrapping at 256: column 0 holds 16 in
  // bitmap(16) and 32 in bitmap(32), so a scaled copy can't pass for an original.
  for (std::int64_t y = 0; y < made->pixelsHigh(); ++y)
    for (std::int64_t x = 0; x < made->pixelsWide(); ++x)
      made->setPixel(x, y, {static_cast<std::uint8_t>(x * 7 + wide), static_cast<std::uint8_t>(y * 3), 90, 255});
  return made;
}

objc::Ref<ns::Image> imageOfReps(const std::vector<objc::Ref<ns::ImageRep>>& reps) {
  // The image takes the size of its first representation; the empty list is handled apart because
  // front() needs an element.
  auto image = ns::Image::make(reps.empty() ? ns::Size{} : reps.front()->size());
  for (const auto& each : reps) image->addRepresentation(each);
  return image;
}

objc::Ref<ns::Image> imageOf(const std::vector<objc::Ref<ns::BitmapImageRep>>& bitmaps) {
  // A vector of bitmap references does not convert to a vector of representation references, so
  // the range constructor converts element by element.
  return imageOfReps(std::vector<objc::Ref<ns::ImageRep>>(bitmaps.begin(), bitmaps.end()));
}

// A PDF page of the size, drawn green by cairo.
objc::Ref<ns::PDFImageRep> pdf(double wide, double high) {
  return ns::PDFImageRep::imageRepWithData(fixtures::pdfFile({wide, high}, {0, 200, 0, 255}));
}

// Keeps the order of the entries, so comparing the result with a list also checks ascending order
// and that no size comes twice.
std::vector<std::int64_t> sizesOf(const std::vector<objc::Ref<VXCorvaneCustomImage>>& entries) {
  std::vector<std::int64_t> sizes;
  for (const auto& entry : entries) sizes.push_back(entry->size());
  return sizes;
}

// Dimensions are compared first, which keeps the loops below from asking b for a pixel outside its
// bounds.
bool samePixels(const ns::BitmapImageRep& a, const ns::BitmapImageRep& b) {
  if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) return false;
  for (std::int64_t y = 0; y < a.pixelsHigh(); ++y)
    for (std::int64_t x = 0; x < a.pixelsWide(); ++x)
      if (!(a.pixelAt(x, y) == b.pixelAt(x, y))) return false;
  return true;
}

TEST(VXCorvaneCustomImageTests, AnImageConformsWhenAllIsSquareAndABitmapHasSixteenPixels) {
  struct Case {
    const char* name;
    std::vector<objc::Ref<ns::ImageRep>> reps;
    bool conforming;
  };
  // One oblong representation spoils the image whatever stands beside it, while a bitmap below 16
  // does no harm once a 16 or a square PDF page is there too.
  const Case cases[] = {
      {"16", {bitmap(16)}, true},
      {"20", {bitmap(20)}, true},
      {"12", {bitmap(12)}, false},
      {"32 x 16", {bitmap(32, 16)}, false},
      {"a large square and an oblong one", {bitmap(64), bitmap(32, 16)}, false},
      {"12 and 16", {bitmap(12), bitmap(16)}, true},
      {"a square PDF alone", {pdf(40, 40)}, true},
      {"a square PDF and a 12", {bitmap(12), pdf(40, 40)}, true},
      {"a 20 x 10 PDF and a large square bitmap", {bitmap(64), pdf(20, 10)}, false},
      {"empty", {}, false},
  };
  // Sent by selector, so a missing or misspelt registration of the class method fails here as
  // well.
  for (const auto& c : cases)
    EXPECT_EQ(objc::send<bool>(objc::getClass("VXCorvaneCustomImage"), "isConformingImage:", imageOfReps(c.reps)),
              c.conforming)
        << c.name;
  EXPECT_FALSE(VXCorvaneCustomImage::isConformingImage(nullptr));
}

TEST(VXCorvaneCustomImageTests, EncodingKeepsExactSizesAndScalesTheRestDown) {
  struct Case {
    const char* name;
    std::vector<objc::Ref<ns::BitmapImageRep>> bitmaps;
    std::vector<std::int64_t> sizes;
  };
  // A size larger than the largest bitmap is left out, so 20 gives 16 but not 32. The exception is
  // 12, which is scaled up because it would otherwise give nothing. With 16, 32 and 256 the first
  // two sizes have exact bitmaps and 48, 64 and 96 must come from a larger one.
  const Case cases[] = {
      {"16", {bitmap(16)}, {16}},
      {"20 scaled down", {bitmap(20)}, {16}},
      {"12 scaled up", {bitmap(12)}, {16}},
      {"16, 32 and 256", {bitmap(16), bitmap(32), bitmap(256)}, {16, 32, 48, 64, 96}},
      {"128", {bitmap(128)}, {16, 32, 48, 64, 96}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entries = VXCorvaneCustomImage::customImagesWithImage(imageOf(c.bitmaps));
    EXPECT_EQ(sizesOf(entries), c.sizes);
    for (const auto& entry : entries) {
      // Decoding the text again proves that the stored bitmap really has the pixel size the entry
      // claims, and the last check that the base64 is one unbroken line.
      const auto decoded = vx_bitmapImageRepWithBase64String(entry->data());
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->pixelsWide(), entry->size());
      EXPECT_EQ(decoded->pixelsHigh(), entry->size());
      EXPECT_EQ(entry->data().find('\n'), std::string::npos);
    }
  }
  // 16 and 32 are stored as they were, pixel for pixel, with their PNG.
  const auto sixteen = bitmap(16), thirtyTwo = bitmap(32);
  // The 256 bitmap could supply 16 and 32 too; it is here to show that exact bitmaps win over
  // scaling.
  const auto entries = VXCorvaneCustomImage::customImagesWithImage(imageOf({sixteen, thirtyTwo, bitmap(256)}));
  // Stops the test before the indexing below would read past a shorter result.
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0]->data(), ns::base64Encode(*sixteen->pngData()));
  EXPECT_TRUE(samePixels(*vx_bitmapImageRepWithBase64String(entries[0]->data()), *sixteen));
  EXPECT_TRUE(samePixels(*vx_bitmapImageRepWithBase64String(entries[1]->data()), *thirtyTwo));
  EXPECT_TRUE(VXCorvaneCustomImage::customImagesWithImage(nullptr).empty());
  EXPECT_TRUE(VXCorvaneCustomImage::customImagesWithImage(ns::Image::make({}), false).empty());
  EXPECT_TRUE(VXCorvaneCustomImage::customImagesWithImage(ns::Image::make({}), true).empty()) << "nothing to draw";
}

TEST(VXCorvaneCustomImageTests, APDFOnlyImageBecomesOneBitmapAtTheScreensScaleOnlyWhenAsked) {
  const auto image = ns::Image::makeWithData(fixtures::pdfFile({40, 40}, {0, 200, 0, 255}));
  ASSERT_TRUE(image);
  const auto screen = ns::Screen::mainScreen();
  // The drawn bitmap is 16 points wide, so a screen of scale 2 gives 32 pixels; without a screen
  // the scale counts as 1 and gives 16.
  const auto expected = static_cast<std::int64_t>(16 * (screen ? screen->backingScaleFactor() : 1));
  const auto entries = VXCorvaneCustomImage::customImagesWithImage(image);
  ASSERT_EQ(sizesOf(entries), std::vector<std::int64_t>{expected});
  const auto decoded = vx_bitmapImageRepWithBase64String(entries[0]->data());
  ASSERT_TRUE(decoded);
  // The centre pixel, (8, 8) of a 16-pixel bitmap, must have the page's green; a bitmap that was
  // created but never drawn into would fail here.
  EXPECT_EQ(decoded->pixelAt(expected / 2, expected / 2), (ns::RGBAPixel{0, 200, 0, 255})) << "the page, drawn";
  EXPECT_TRUE(VXCorvaneCustomImage::customImagesWithImage(image, false).empty());
}

TEST(VXCorvaneCustomImageTests, DecodingSkipsWhatIsNoImageWithOneWarningEach) {
  const auto logger = RecordingLogger::make();
  const auto valid = VXCorvaneCustomImage::make(ns::base64Encode(*bitmap(32)->pngData()), 32);
  const auto tiff = VXCorvaneCustomImage::make(ns::base64Encode(*bitmap(48)->tiffData()), 48);
  // Three entries, one warning: the empty one is skipped silently, the second is reported as no
  // image, and the third becomes the only representation.
  const std::vector<objc::Value> entries = {
      objc::Value(VXCorvaneCustomImage::make("", 16)),
      objc::Value(VXCorvaneCustomImage::make("bm90IGFuIGltYWdl", 16)),
      objc::Value(valid),
  };
  const auto image = objc::send<objc::Ref<ns::Image>>(objc::getClass("VXCorvaneCustomImage"),
                                                      "nsImageFromCustomImages:logger:", entries, logger);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->representations().size(), 1u);
  EXPECT_EQ(image->representations()[0]->size(), (ns::Size{32, 32}));
  const RecordingLogger::Entry warning{"Decoding custom image failed.", VXLogLevel::warning, "Resource",
                                       "Failed to create NSBitmapImageRep from image data"};
  // Comparing the whole list checks the wording, level and category and also that nothing else was
  // logged.
  EXPECT_EQ(logger->entries(), std::vector<RecordingLogger::Entry>{warning});

  // Sizes of nothing, non-entries and cut-off data warn too; TIFF decodes; a 32-pixel PNG stored as
  // 16 becomes a representation of 16 points.
  const auto truncated = valid->data().substr(0, valid->data().size() / 2);
  // The first four entries must each warn, and the last two must decode in the order given: the
  // TIFF first, then the PNG with its changed size.
  const std::vector<objc::Value> more = {
      objc::Value(VXCorvaneCustomImage::make(valid->data(), 0)),
      objc::Value(VXCorvaneCustomImage::make(valid->data(), -32)),
      objc::Value("not an entry"),
      objc::Value(VXCorvaneCustomImage::make(truncated, 32)),
      objc::Value(tiff),
      objc::Value(VXCorvaneCustomImage::make(valid->data(), 16)),
  };
  const auto second = VXCorvaneCustomImage::nsImageFromCustomImages(more, logger);
  ASSERT_EQ(second->representations().size(), 2u);
  EXPECT_EQ(second->representations()[0]->pixelsWide(), 48);
  // Points come from the entry and pixels from the PNG, so this representation is 16 points wide
  // with 32 pixels.
  EXPECT_EQ(second->representations()[1]->size(), (ns::Size{16, 16}));
  EXPECT_EQ(second->representations()[1]->pixelsWide(), 32);
  // The logger is shared with the first call: its one warning plus four from this call make five.
  EXPECT_EQ(logger->entries().size(), 5u);
  EXPECT_TRUE(VXCorvaneCustomImage::nsImageFromCustomImages(more, nullptr)) << "no logger, no log";
  EXPECT_TRUE(VXCorvaneCustomImage::nsImageFromCustomImages({}, logger)->representations().empty());
}

TEST(VXCorvaneCustomImageTests, AWorkerThreadGetsTheMainThreadsAnswer) {
  std::atomic<bool> done = false;
  std::vector<std::int64_t> sizes;
  // The call blocks the worker until the main thread has done the work. The sizes are written
  // before the flag is set, so whoever sees the flag also sees them.
  std::thread worker([&] {
    sizes = sizesOf(VXCorvaneCustomImage::customImagesWithImage(imageOf({bitmap(64)})));
    done = true;
  });
  // The main thread has to run its loop here before it joins. Joining first would leave both
  // threads waiting for each other.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(10)));
  worker.join();
  // 96 is absent because the only bitmap has 64 pixels.
  EXPECT_EQ(sizes, (std::vector<std::int64_t>{16, 32, 48, 64}));
}

TEST(VXCorvaneCustomImageTests, AnEntryKeepsWhatItWasGiven) {
  // Neither the text nor the negative size is checked when an entry is made; unusable values are
  // only sorted out when entries are decoded into an image.
  const auto entry = objc::send<objc::Ref<VXCorvaneCustomImage>>(objc::getClass("VXCorvaneCustomImage"),
                                                                  "initWithData:size:", "anything", std::int64_t{-4});
  ASSERT_TRUE(entry);
  EXPECT_EQ(objc::send<std::string>(entry, "data"), "anything");
  EXPECT_EQ(objc::send<std::int64_t>(entry, "size"), -4);
}

// GoogleTest runs suites whose names end in DeathTest before the others, so the child process is
// started before the worker thread test has run.
TEST(VXCorvaneCustomImageDeathTest, PlainInitStopsTheProgram) {
  EXPECT_DEATH(objc::send(objc::getClass("VXCorvaneCustomImage"), "init"), "init\\(\\) has not been implemented");
}

}  // namespace
