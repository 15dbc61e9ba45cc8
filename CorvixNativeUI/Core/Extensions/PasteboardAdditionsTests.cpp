/*
 * Checks that a pasteboard setter replaces the whole contents with its one type, and that text and
 * PNG images come back through the matching getter. Each test works on a board it makes itself and
 * goes from the unset state through a write to the missing-value cases. Some calls go through
 * objc::send with selector names, which reaches the same behaviour by dynamic lookup instead of
 * the C++ functions.
 */
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(NSPasteboardExtensionsTests, TheStringValueReplacesEverythingOnThePasteboard) {
  const auto board = ns::Pasteboard::make();
  EXPECT_EQ(vx_stringValue(*board), std::nullopt);
  board->declareTypes({ns::PasteboardTypePNG}, nullptr);
  board->setData(ns::Data::fromString("png"), ns::PasteboardTypePNG);

  // The PNG written just before makes the replacement visible: its type and its data must both be
  // gone afterwards.
  vx_setStringValue(*board, "copied");
  EXPECT_EQ(board->types(), std::vector<std::string>{ns::PasteboardTypeString});
  EXPECT_EQ(board->dataForType(ns::PasteboardTypePNG), std::nullopt);
  EXPECT_EQ(vx_stringValue(*board), "copied");

  // No text is stored as the empty text, so the getter gives "" here; nullopt is what a board
  // without a string gives.
  vx_setStringValue(*board, std::nullopt);
  EXPECT_EQ(vx_stringValue(*board), "");
}

TEST(NSPasteboardExtensionsTests, SelectorsReachTheSameValue) {
  const auto board = ns::Pasteboard::make();
  objc::send(board, "setVx_stringValue:", "by selector");
  EXPECT_EQ(objc::send<std::optional<std::string>>(board, "vx_stringValue"), "by selector");
  // The empty objc::Value is the selector call's way of passing no text, and must end as "" too.
  objc::send(board, "setVx_stringValue:", objc::Value());
  EXPECT_EQ(objc::send<std::optional<std::string>>(board, "vx_stringValue"), "");
}

}  // namespace

namespace {

TEST(NSPasteboardExtensionsTests, PNGImagesRoundTripWithTheirPixelSize) {
  const auto board = ns::Pasteboard::make();
  EXPECT_FALSE(vx_pngImageValue(*board));
  vx_setStringValue(*board, "earlier");

  auto bitmap = ns::BitmapImageRep::make(5, 3);
  bitmap->setPixel(4, 2, {0, 0, 255, 128});
  auto image = ns::Image::make({5, 3});
  image->addRepresentation(bitmap);
  vx_setPngImageValue(*board, image);
  EXPECT_EQ(board->types(), std::vector<std::string>{ns::PasteboardTypePNG});
  const auto read = vx_pngImageValue(*board);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->representations().size(), 1u);
  EXPECT_EQ(read->representations().front()->pixelsWide(), 5);
  EXPECT_EQ(read->representations().front()->pixelsHigh(), 3);

  // No image, or one without pixels: the type is declared and holds no data.
  for (const auto& none : {objc::Ref<ns::Image>(), ns::Image::make({2, 2})}) {
    vx_setPngImageValue(*board, none);
    EXPECT_EQ(board->types(), std::vector<std::string>{ns::PasteboardTypePNG});
    EXPECT_EQ(board->dataForType(ns::PasteboardTypePNG), std::nullopt);
    EXPECT_FALSE(vx_pngImageValue(*board));
  }
  // The PNG type is still declared from the loop, so this call only supplies bytes. They begin
  // like a PNG but cannot be decoded, and the getter must then give no image.
  board->setData(ns::Data::fromString("\x89PNG but truncated"), ns::PasteboardTypePNG);
  EXPECT_FALSE(vx_pngImageValue(*board));

  objc::send(board, "setVx_pngImageValue:", image);
  const auto bySelector = objc::send<objc::Ref<ns::Image>>(board, "vx_pngImageValue");
  ASSERT_TRUE(bySelector);
  EXPECT_EQ(bySelector->size(), (ns::Size{5, 3}));
}

}  // namespace
