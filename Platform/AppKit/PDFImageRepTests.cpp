/*
 * Checks that PDF data turns into an image representation with the page's bounds, draws sharply
 * when enlarged, and is refused when unreadable. The tests build their PDFs from a fixture with a
 * known page size and a single fill colour, so sizes and pixels can be compared exactly. They go
 * through PDFImageRep directly or through Image, which picks the representation from the bytes.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/PDFImageRep.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ImageFixtures.h"

namespace ns {
namespace {

constexpr RGBAPixel green{0, 200, 0, 255};

TEST(PDFImageRepTests, TheFirstPageGivesBoundsAndDrawsAtAnySize) {
  const Data pdf = fixtures::pdfFile({20, 10}, green);
  const auto rep = PDFImageRep::imageRepWithData(pdf);
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->bounds(), (Rect{0, 0, 20, 10}));
  EXPECT_EQ(rep->size(), (Size{20, 10}));
  EXPECT_EQ(rep->pageCount(), 1);
  EXPECT_EQ(rep->pdfRepresentation(), pdf);

  const auto image = Image::makeWithData(pdf);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{20, 10}));
  ASSERT_EQ(image->representations().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<PDFImageRep>(image->representations()[0]));
  // Drawn at four times its size, sharp to the last pixel.
  auto pixels = BitmapImageRep::make(80, 40);
  ASSERT_TRUE(image->drawInBitmap(*pixels));
  EXPECT_EQ(pixels->pixelAt(0, 0), green);
  EXPECT_EQ(pixels->pixelAt(79, 39), green);
  EXPECT_TRUE(objc::send<bool>(objc::Value(rep), "isKindOfClass:", objc::getClass("NSImageRep")));
}

TEST(PDFImageRepTests, WhatIsNoReadablePDFGivesNothing) {
  auto cut = fixtures::pdfFile({10, 10}, green).vector();
  // Keeps only the first 40 bytes, so the data starts like the real file but breaks off.
  cut.resize(40);
  for (const Data& bytes : {Data::fromString("%PDF-1.7\nnot really"), Data(cut), Data::fromString("plain text"), Data()})
    EXPECT_FALSE(PDFImageRep::imageRepWithData(bytes)) << bytes.size() << " bytes";
  // This PDF is complete, so the bitmap reader refuses the format, not damaged data.
  EXPECT_FALSE(BitmapImageRep::imageRepWithData(fixtures::pdfFile({10, 10}, green))) << "no bitmap";
}

TEST(PDFImageRepTests, AHugePageLoadsButIsNeverRenderedWhole) {
  const auto image = Image::makeWithData(fixtures::pdfFile({14400, 14400}, green));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{14400, 14400}));
  // Drawn whole, the page would take 14400 x 14400, over 207 million pixels.
  EXPECT_FALSE(image->tiffRepresentation()) << "past the pixel budget";
}

}  // namespace
}  // namespace ns
