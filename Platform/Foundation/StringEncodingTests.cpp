/*
 * Checks both directions of the conversion against literal byte sequences, including inputs that
 * must give no value. The encoding tests compare whole Data results; the decoding tests further
 * down feed raw bytes and compare UTF-8 text or nullopt.
 */
#include "Platform/Foundation/StringEncoding.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

Data bytes(std::initializer_list<std::uint8_t> list) { return Data(std::vector<std::uint8_t>(list)); }

TEST(StringEncodingTests, ConvertsThroughTheMappedConverter) {
  struct Case {
    std::string_view text;
    StringEncoding encoding;
    Data expected;
  };
  // The same é is C3 A9 in UTF-8, E9 in ISO Latin 1 and 8E in Mac OS Roman, so a wrong converter
  // shows. Only the byte-order-neutral UTF-16 row expects a mark, FF FE, ahead of its text.
  const Case cases[] = {
      {"A\xc3\xa9", UTF8StringEncoding, bytes({0x41, 0xc3, 0xa9})},
      {"A\xc3\xa9", ISOLatin1StringEncoding, bytes({0x41, 0xe9})},
      {"A\xc3\xa9", MacOSRomanStringEncoding, bytes({0x41, 0x8e})},
      {"A", UTF16BigEndianStringEncoding, bytes({0x00, 0x41})},
      {"A", UnicodeStringEncoding, bytes({0xff, 0xfe, 0x41, 0x00})},
      {"\xe2\x82\xac", WindowsCP1252StringEncoding, bytes({0x80})},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeString(c.text, c.encoding), c.expected) << c.encoding;
}

TEST(StringEncodingTests, NoLossyConversion) {
  EXPECT_EQ(encodeString("\xd0\x96", ASCIIStringEncoding), std::nullopt);  // Cyrillic letter
  // The euro sign: Windows-1252 has it at 0x80, ISO Latin 1 has no place for it.
  EXPECT_EQ(encodeString("\xe2\x82\xac", ISOLatin1StringEncoding), std::nullopt);
  // FF cannot occur in UTF-8, so the text is refused before a converter is opened.
  EXPECT_EQ(encodeString("\xff", UTF8StringEncoding), std::nullopt);
  EXPECT_EQ(encodeString("x", 0xdead), std::nullopt);
}

TEST(StringEncodingTests, EveryAvailableEncodingHasANameAndConverts) {
  const auto& available = availableStringEncodings();
  // A floor below the 27 rows of the table leaves room for converters an ICU build lacks.
  EXPECT_GE(available.size(), 20u);
  for (const StringEncoding encoding : available) {
    EXPECT_FALSE(localizedNameOfStringEncoding(encoding).empty()) << encoding;
    EXPECT_TRUE(encodeString("abc", encoding)) << encoding;
  }
  EXPECT_EQ(localizedNameOfStringEncoding(UTF8StringEncoding), "Unicode (UTF-8)");
}

}  // namespace
}  // namespace ns

namespace ns {
namespace {

// A view onto the caller's characters; nothing is copied, so the text must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(StringDecodingTests, DecodesStrictlyAndDropsTheByteOrderMark) {
  // Cases with zero bytes give their length explicitly, since a string_view made from a bare
  // literal would end at the first NUL.
  const struct {
    std::string_view bytes;
    StringEncoding encoding;
    std::optional<std::string> text;
  } cases[] = {
      {"caf\xc3\xa9", UTF8StringEncoding, "caf\u00e9"},
      {"\xEF\xBB\xBFx", UTF8StringEncoding, "x"},
      {"\xff", UTF8StringEncoding, std::nullopt},
      {"\xc0\xaf", UTF8StringEncoding, std::nullopt},          // overlong "/"
      {"\xed\xa0\x80", UTF8StringEncoding, std::nullopt},      // a surrogate
      {"caf\xe9", ISOLatin1StringEncoding, "caf\u00e9"},
      {"\x80", ASCIIStringEncoding, std::nullopt},
      {{"\xFF\xFEh\0i\0", 6}, UnicodeStringEncoding, "hi"},
      {{"\0h\0i", 4}, UnicodeStringEncoding, "hi"},            // big-endian without a mark
      {{"\x3d\xd8\x00\xde", 4}, UTF16LittleEndianStringEncoding, "\U0001F600"},
      {{"\x3d\xd8", 2}, UTF16LittleEndianStringEncoding, std::nullopt},  // half a pair
      {"x", 999, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeString(bytesOf(c.bytes), c.encoding), c.text) << c.bytes;
  // Empty input is valid and gives empty text, not nullopt.
  EXPECT_EQ(decodeString({}, UTF8StringEncoding), "");
}

}  // namespace
}  // namespace ns
