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
  EXPECT_EQ(encodeString("\xe2\x82\xac", ISOLatin1StringEncoding), std::nullopt);
  EXPECT_EQ(encodeString("\xff", UTF8StringEncoding), std::nullopt);
  EXPECT_EQ(encodeString("x", 0xdead), std::nullopt);
}

TEST(StringEncodingTests, EveryAvailableEncodingHasANameAndConverts) {
  const auto& available = availableStringEncodings();
  EXPECT_GE(available.size(), 20u);
  for (const StringEncoding encoding : available) {
    EXPECT_FALSE(localizedNameOfStringEncoding(encoding).empty()) << encoding;
    EXPECT_TRUE(encodeString("abc", encoding)) << encoding;
  }
  EXPECT_EQ(localizedNameOfStringEncoding(UTF8StringEncoding), "Unicode (UTF-8)");
}

}  // namespace
}  // namespace ns
