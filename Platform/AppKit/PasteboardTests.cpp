/*
 * Checks the order a pasteboard asks for, declaring a type and then writing it, along with text
 * decoding and access by selector. The first two tests use boards of their own; the last works on
 * the process-wide general pasteboard, so what it writes stays there afterwards.
 */
#include "Platform/AppKit/Pasteboard.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(PasteboardTests, WritesOnlyDeclaredTypesAndDeclaringClearsTheContents) {
  const auto board = Pasteboard::make();
  EXPECT_FALSE(board->setString("early", PasteboardTypeString));
  EXPECT_EQ(board->stringForType(PasteboardTypeString), std::nullopt);

  const auto first = board->declareTypes({PasteboardTypeString, PasteboardTypePNG}, nullptr);
  EXPECT_TRUE(board->setString("héllo", PasteboardTypeString));
  EXPECT_EQ(board->stringForType(PasteboardTypeString), "héllo");
  EXPECT_EQ(board->types(), (std::vector<std::string>{PasteboardTypeString, PasteboardTypePNG}));
  // Declared but never written, so the type is listed without having data.
  EXPECT_EQ(board->dataForType(PasteboardTypePNG), std::nullopt);

  EXPECT_GT(board->declareTypes({PasteboardTypePNG}, nullptr), first);
  EXPECT_EQ(board->stringForType(PasteboardTypeString), std::nullopt);
  EXPECT_FALSE(board->setString("late", PasteboardTypeString));
}

TEST(PasteboardTests, BytesThatAreNotUTF8AreNoString) {
  const auto board = Pasteboard::make();
  board->declareTypes({PasteboardTypeString}, nullptr);
  // The byte 0xff never occurs in UTF-8. The write itself succeeds; only reading it as text fails.
  board->setData(Data::fromString("\xff\xfe"), PasteboardTypeString);
  EXPECT_EQ(board->stringForType(PasteboardTypeString), std::nullopt);
  board->setString("", PasteboardTypeString);
  // An empty string is a value, distinct from the nullopt of a missing one.
  EXPECT_EQ(board->stringForType(PasteboardTypeString), "");
}

TEST(PasteboardTests, TheGeneralPasteboardIsSharedAndReachableBySelector) {
  const auto general = objc::send<objc::Ref<Pasteboard>>(objc::getClass("NSPasteboard"), "generalPasteboard");
  EXPECT_EQ(general, Pasteboard::general());
  // Declaring first also clears whatever the shared board held before.
  objc::send<std::int64_t>(general, "declareTypes:owner:", std::vector<std::string>{PasteboardTypeString}, objc::Value());
  EXPECT_TRUE(objc::send<bool>(general, "setString:forType:", "shared", PasteboardTypeString));
  EXPECT_EQ(Pasteboard::general()->stringForType(PasteboardTypeString), "shared");
}

}  // namespace
}  // namespace ns
