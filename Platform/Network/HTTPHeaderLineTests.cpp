/*
 * Checks the header line reader against two tables of literal inputs, one for whole lines and one
 * for Content-Length values. Each row is judged on its own, and the input is printed when a check
 * fails.
 */
#include "Platform/Network/HTTPHeaderLine.h"

#include <gtest/gtest.h>

namespace {

using ns::HTTPHeaderLine;
using Kind = HTTPHeaderLine::Kind;

TEST(HTTPHeaderLineTests, LinesReadAsTheyAreMeantAndOddOnesAsNothing) {
  // A row states all four results, so it also proves that parts foreign to its kind stay at their
  // defaults, such as status 0 for a field.
  const struct {
    const char* line;
    Kind kind;
    std::int64_t status;
    const char* name;
    const char* value;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n", Kind::status, 200, "", ""},
      {"HTTP/1.1 199\r\n", Kind::status, 199, "", ""},
      {"HTTP/2 404 \r\n", Kind::status, 404, "", ""},
      {"HTTP/1.1 20\r\n", Kind::status, 0, "", ""},
      {"HTTP/1.1 050 Low\r\n", Kind::status, 0, "", ""},
      {"HTTP/1.1 2000 Big\r\n", Kind::status, 0, "", ""},
      {"HTTP/1.1 -20 Negative\r\n", Kind::status, 0, "", ""},
      {"HTTP/1.1\r\n", Kind::status, 0, "", ""},
      {"Content-Type: text/plain\r\n", Kind::field, 0, "Content-Type", "text/plain"},
      {"X-Empty:\r\n", Kind::field, 0, "X-Empty", ""},
      {"X-Blank: \t \r\n", Kind::field, 0, "X-Blank", ""},
      {"Location:\t/next: here\n", Kind::field, 0, "Location", "/next: here"},
      {"\r\n", Kind::end, 0, "", ""},
      {"", Kind::end, 0, "", ""},
      {"garbage without a colon\r\n", Kind::other, 0, "", ""},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure.
  for (const auto& c : cases) {
    const HTTPHeaderLine line(c.line);
    EXPECT_EQ(line.kind(), c.kind) << c.line;
    EXPECT_EQ(line.statusCode(), c.status) << c.line;
    EXPECT_EQ(line.name(), c.name) << c.line;
    EXPECT_EQ(line.value(), c.value) << c.line;
  }
}

// The last two rows mark the limit: INT64_MAX is still read, while twenty nines overflow and give
// -1. " 42 " shows that blanks around the number are allowed.
TEST(HTTPHeaderLineTests, OnlyAPlainDecimalThatFitsIsALength) {
  const struct {
    const char* value;
    std::int64_t length;
  } cases[] = {{"0", 0},    {"1234", 1234}, {" 42 ", 42}, {"-1", -1},     {"-5", -1},
               {"+5", -1},  {"12abc", -1},  {"", -1},     {"0x10", -1},   {"99999999999999999999", -1},
               {"9223372036854775807", INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(HTTPHeaderLine::contentLength(c.value), c.length) << c.value;
}

}  // namespace
