/*
 * Pins the exact text of the log forms, mostly at their edges: tiny and whole durations, dates
 * with fractions of a second, empty lists and characters that need escaping.
 */
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTestsText.h"

#include <gtest/gtest.h>

namespace {

TEST(VXRuntimeTestsTextTests, ValuesHaveTheirLogForms) {
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{0.25, "0.25"}, {0.1, "0.1"}, {2.0, "2"}, {0.0000125, "0.0000125"}, {0.0, "0"}};
  for (const auto& d : durations) EXPECT_EQ(VXRuntimeTestsText::seconds(d.seconds), d.text);

  EXPECT_EQ(VXRuntimeTestsText::date(ns::Date(0)), "2001-01-01 00:00:00 +0000");
  EXPECT_EQ(VXRuntimeTestsText::date(ns::Date::fromUnixTime(1715000000.75)), "2024-05-06 12:53:20 +0000");
  // Half a second before the 2001 reference date must fall back into the last second of 2000.
  EXPECT_EQ(VXRuntimeTestsText::date(ns::Date(-0.5)), "2000-12-31 23:59:59 +0000");
  EXPECT_EQ(VXRuntimeTestsText::boolean(true), "true");
  EXPECT_EQ(VXRuntimeTestsText::byteCount(ns::Data::fromString("secret key")), "10 bytes");
  EXPECT_EQ(VXRuntimeTestsText::byteCount(ns::Data()), "0 bytes");
}

TEST(VXRuntimeTestsTextTests, StringArraysEscapeQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(VXRuntimeTestsText::stringArray({}), "[]");
  EXPECT_EQ(VXRuntimeTestsText::stringArray({"a", ""}), "[\"a\", \"\"]");
  // The explicit length 5 covers ESC, [, 0, m and DEL; the accented letter's UTF-8 bytes pass
  // through unescaped.
  EXPECT_EQ(VXRuntimeTestsText::stringArray({"say \"hi\"", "C:\\dir", "a\nb\tc\r", std::string("\x1b[0m\x7f", 5), "\u00e9"}),
            "[\"say \\\"hi\\\"\", \"C:\\\\dir\", \"a\\nb\\tc\\r\", \"\\u{1B}[0m\\u{7F}\", \"\u00e9\"]");
}

}  // namespace
