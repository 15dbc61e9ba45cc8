/*
 * Checks the text helpers, mostly with tables of inputs and expected results, where the failure
 * message prints the input. The cases centre on the unit each helper counts in: combining accents,
 * emoji and flags for characters, and separators of different kinds for white space. The last test
 * writes to the general pasteboard, so it replaces what was there.
 */
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"

#include <gtest/gtest.h>

#include <set>

#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/UnicodeText.h"

namespace {

TEST(StringAdditionsTests, SmallTextForms) {
  EXPECT_EQ(vx_empty(), "");
  EXPECT_EQ(vx_appendingColon("Name"), "Name:");
  EXPECT_EQ(vx_appendingEllipsis("Open"), "Open\u2026");
  // Four letters and one ellipsis character make 5; three separate dots would make 7.
  EXPECT_EQ(ns::text::graphemeClusters(vx_appendingEllipsis("Open")).size(), 5u);
  // The set drops duplicates, so 100 entries mean that no two calls agreed.
  std::set<std::string> unique;
  for (int i = 0; i < 100; ++i) unique.insert(vx_globallyUniqueString());
  EXPECT_EQ(unique.size(), 100u);
}

TEST(StringAdditionsTests, WhiteSpaceIsSpaceSeparatorsAndTabsOnly) {
  struct Case {
    std::string_view text;
    bool whitespace;
  };
  // The third case holds no-break, em and ideographic spaces, which are all space separators.
  // U+2028 is a line separator, a different category, so it counts as content, as does the stray
  // byte 0xff.
  const Case cases[] = {
      {"", true},          {" \t  ", true},    {"\u00a0\u2003\u3000", true}, {"\n", false},
      {" \r ", false},     {"\u2028", false},  {" x ", false},               {"\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(vx_isNilOrEmptyOrWhitespace(c.text), c.whitespace) << c.text;
  EXPECT_TRUE(vx_isNilOrEmptyOrWhitespace(std::optional<std::string>()));
  EXPECT_FALSE(vx_isNilOrEmptyOrWhitespace(std::optional<std::string>("a")));
}

TEST(StringAdditionsTests, TrimmingAPrefix) {
  struct Case {
    std::string_view text, prefix, expected;
  };
  const Case cases[] = {
      {"file:///tmp", "file://", "/tmp"},
      {"a-file://", "file://", "a-file://"},  // later in the text, not at its start
      {"text", "", "text"},
      {"ab", "abc", "ab"},
      {"caf\u00e9s", "cafe\u0301", "s"},        // canonically equivalent
      {"e\u0301x", "e", "e\u0301x"},            // half a character is not a prefix
  };
  for (const auto& c : cases) EXPECT_EQ(vx_trimmingPrefix(c.text, c.prefix), c.expected) << c.text;
}

TEST(StringAdditionsTests, PaddingPutsThePadInFront) {
  struct Case {
    std::string_view text;
    std::int64_t length;
    std::string_view pad;
    std::int64_t start;
    std::string_view expected;
  };
  // For "x", 4, "ab", 0 the text is first padded to "xaba" and then rotated to "abax". Start 2
  // lies outside the two-unit pad, and an empty pad has nothing to repeat, so both leave "x"
  // alone.
  const Case cases[] = {
      {"42", 5, "0", 0, "00042"},  {"x", 4, "ab", 0, "abax"},   {"x", 4, "ab", 1, "babx"},
      {"7", 3, "0", 0, "007"},     {"123", 3, "0", 0, "123"},   {"1234", 3, "0", 0, "1234"},
      {"abc", 4, "-", 0, "-abc"},  {"", 2, "*", 0, "**"},       {"x", 0, "0", 0, "x"},
      {"x", 3, "", 0, "x"},        {"x", 3, "ab", 2, "x"},      {"\u00e9", 3, "\u00b7", 0, "\u00b7\u00b7\u00e9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx_padding(c.text, c.length, c.pad, c.start), c.expected) << c.text << " " << c.length << " " << c.pad;
}

TEST(StringAdditionsTests, ReplacingOneUserPerceivedCharacter) {
  EXPECT_EQ(vx_replacing("abc", 1, "X"), "aXc");
  // The accented "e" is one character made of two code points, so index 1 is the emoji.
  EXPECT_EQ(vx_replacing("e\u0301\U0001F600z", 1, "y"), "e\u0301yz");
  // The replacement is itself one flag made of two code points; it goes in whole.
  EXPECT_EQ(vx_replacing("e\u0301z", 0, "\U0001F1E9\U0001F1EA"), "\U0001F1E9\U0001F1EAz");
  // Index 3 is one past the last character and already counts as outside.
  EXPECT_EQ(vx_replacing("abc", 3, "X"), "abc");
  EXPECT_EQ(vx_replacing("abc", -1, "X"), "abc");
}

TEST(StringAdditionsTests, RTFSourceBecomesAnAttributedString) {
  const auto attributed = vx_rtfAttributedString(R"({\rtf1\ansi {\b Bold} caf\'e9})");
  ASSERT_TRUE(attributed);
  EXPECT_EQ(attributed->string(), "Bold caf\u00e9");
  // The bold group comes first in the source, so the first run carries its font.
  const auto font = objc::from<objc::Ref<ns::Font>>(attributed->attributeRuns().front().attributes.at("NSFont"));
  EXPECT_EQ(font->fontName(), "DejaVuSans-Bold");
  // The first text has no RTF header; the second has one but also holds a byte that is not UTF-8.
  EXPECT_FALSE(vx_rtfAttributedString("Bold caf\u00e9"));
  EXPECT_FALSE(vx_rtfAttributedString("{\\rtf1 \xff}"));
}

TEST(StringAdditionsTests, DigestImagesAndPasteboard) {
  EXPECT_EQ(vx_sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(vx_sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");

  const std::string png = ns::base64Encode(*ns::BitmapImageRep::make(2, 3)->pngData());
  EXPECT_EQ(vx_bitmapImageRepresentationFromBase64(png)->pixelsHigh(), 3);
  EXPECT_EQ(vx_imageFromBase64(png)->size(), (ns::Size{2, 3}));
  // Valid Base64 is not enough: the decoded bytes must also be an image.
  EXPECT_FALSE(vx_imageFromBase64("dGV4dA=="));

  vx_copyToPasteboard("clip");
  EXPECT_EQ(vx_fromPasteboard(), "clip");
  // Declaring only PNG drops the string, so reading gives nothing instead of the empty text.
  ns::Pasteboard::general()->declareTypes({ns::PasteboardTypePNG}, nullptr);
  EXPECT_EQ(vx_fromPasteboard(), std::nullopt);
}

}  // namespace
