/*
 * Feeds tables to the parser as literals and checks the map it gives, or the error code and the
 * part of the message that tells what went wrong and where. The cases cover the plain syntax,
 * escapes, three kinds of byte-order mark, XML property lists and a path that cannot be read.
 */
#include "Platform/Foundation/StringsFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ns {
namespace {

TEST(StringsFileTests, ReadsEntriesCommentsAndKeysThatStandForThemselves) {
  const auto table = StringsFile::parse(R"(
/* A block comment
   over lines with "quotes" = "and;" */
"Open" = "\u00d6ffnen";   // trailing comment
"Cancel"="Abbrechen";
"Same";
unquoted_key = unquoted.value;
"Open" = "Öffnen";
)");
  ASSERT_TRUE(table.has_value()) << table.error()->localizedDescription();
  const StringsFile::Table expected{
      {"Cancel", "Abbrechen"}, {"Open", "\u00d6ffnen"}, {"Same", "Same"}, {"unquoted_key", "unquoted.value"}};
  EXPECT_EQ(*table, expected);
}

TEST(StringsFileTests, DecodesEscapes) {
  const auto table = StringsFile::parse(
      R"("k" = "a\nb\tc\r\"q\" \\ \' \101\0z \U00e9 \UD83D\UDE00 \UD800x \x";)");
  ASSERT_TRUE(table.has_value()) << table.error()->localizedDescription();
  // The NUL from \0 is appended separately because a literal with it inside would end there when
  // made into a std::string. The lone \UD800 turns into U+FFFD before the x.
  EXPECT_EQ(table->at("k"), std::string("a\nb\tc\r\"q\" \\ ' A") + '\0' + "z \u00e9 \U0001F600 \uFFFDx x");
}

TEST(StringsFileTests, ReadsUTF16WithByteOrderMarkAndPropertyLists) {
  const std::u16string text = u"\"k\" = \"\u00e9\U0001F600\";";
  std::string little = "\xFF\xFE", big = "\xFE\xFF";
  // Splits each unit into its two bytes in both orders: U+00E9 is E9 00 in little and 00 E9 in
  // big.
  for (const char16_t unit : text) {
    little += static_cast<char>(unit & 0xFF);
    little += static_cast<char>(unit >> 8);
    big += static_cast<char>(unit >> 8);
    big += static_cast<char>(unit & 0xFF);
  }
  for (const auto& bytes : {little, big, std::string("\xEF\xBB\xBF\"k\" = \"\u00e9\U0001F600\";")}) {
    const auto table = StringsFile::parse(bytes);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at("k"), "\u00e9\U0001F600");
  }
  const auto plist = StringsFile::parse(
      R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>a</key><string>b</string></dict></plist>)");
  ASSERT_TRUE(plist.has_value());
  EXPECT_EQ(plist->at("a"), "b");
  // One integer value fails the whole table.
  EXPECT_FALSE(StringsFile::parse(R"(<?xml version="1.0"?><plist version="1.0"><dict><key>a</key><integer>1</integer></dict></plist>)"));
}

TEST(StringsFileTests, MalformedTablesFailNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const auto& [text, message] : {
           Case{"\"a\" = \"b\"", "line 1: expected \";\""},
           Case{"\"a\" = \"b\";\n\"c\" = ;", "line 2: expected a string"},
           Case{"\"a\" = \"b;\n", "line 2: unterminated string"},
           Case{"\"a\";\n/* open", "line 2: unterminated comment"},
           Case{"\"a\" = \"\\U\";", "\\U without hexadecimal digits"},
           Case{"= \"b\";", "expected a string"},
       }) {
    const auto table = StringsFile::parse(text);
    ASSERT_FALSE(table.has_value()) << text;
    EXPECT_EQ(table.error()->code(), 3840);
    EXPECT_NE(table.error()->localizedDescription().find(message), std::string::npos)
        << text << " gave " << table.error()->localizedDescription();
  }
  EXPECT_TRUE(StringsFile::parse("  // only a comment\n")->empty());
  // C2 starts a two-byte sequence, and DF is no continuation byte.
  const auto notUTF8 = StringsFile::parse("\"a\" = \"\xc2\xdf\";");
  ASSERT_FALSE(notUTF8);
  EXPECT_EQ(notUTF8.error()->code(), 3840);
  EXPECT_EQ(StringsFile::parse("\"a\" = \"\\UDC00\";")->at("a"), "\uFFFD");  // an unpaired surrogate
}

TEST(StringsFileTests, AMissingFileFails) {
  const auto table = StringsFile::read("/nonexistent/Localizable.strings");
  ASSERT_FALSE(table.has_value());
  EXPECT_EQ(table.error()->code(), 260);
}

}  // namespace
}  // namespace ns
