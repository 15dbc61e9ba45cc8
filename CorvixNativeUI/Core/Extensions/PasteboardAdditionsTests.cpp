#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(NSPasteboardExtensionsTests, TheStringValueReplacesEverythingOnThePasteboard) {
  const auto board = ns::Pasteboard::make();
  EXPECT_EQ(vx_stringValue(*board), std::nullopt);
  board->declareTypes({ns::PasteboardTypePNG}, nullptr);
  board->setData(ns::Data::fromString("png"), ns::PasteboardTypePNG);

  vx_setStringValue(*board, "copied");
  EXPECT_EQ(board->types(), std::vector<std::string>{ns::PasteboardTypeString});
  EXPECT_EQ(board->dataForType(ns::PasteboardTypePNG), std::nullopt);
  EXPECT_EQ(vx_stringValue(*board), "copied");

  vx_setStringValue(*board, std::nullopt);
  EXPECT_EQ(vx_stringValue(*board), "");
}

TEST(NSPasteboardExtensionsTests, SelectorsReachTheSameValue) {
  const auto board = ns::Pasteboard::make();
  objc::send(board, "setVx_stringValue:", "by selector");
  EXPECT_EQ(objc::send<std::optional<std::string>>(board, "vx_stringValue"), "by selector");
  objc::send(board, "setVx_stringValue:", objc::Value());
  EXPECT_EQ(objc::send<std::optional<std::string>>(board, "vx_stringValue"), "");
}

}  // namespace
