/*
 * Checks base64Encode and base64Decode against known pairs, then the decoder's lenient and strict
 * handling of stray characters, missing padding and malformed text.
 */
#include "Platform/Foundation/Base64.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

// RFC 4648 section 10 vectors, both ways.
TEST(Base64Tests, PublishedVectorsRoundTrip) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(Data::fromString(plain)), encoded);
    EXPECT_EQ(base64Decode(encoded, false), Data::fromString(plain)) << encoded;
  }
}

TEST(Base64Tests, UnknownCharactersAreSkippedOnlyWhenAsked) {
  EXPECT_EQ(base64Decode("Zm9v\r\nYm Fy", true), Data::fromString("foobar"));
  EXPECT_EQ(base64Decode("Zm9v\nYmFy", false), std::nullopt);
  // Six characters without "==" still decode: "Zm9v" gives "foo" and "Yg" the last byte.
  EXPECT_EQ(base64Decode("Zm9vYg", true), Data::fromString("foob"));
}

TEST(Base64Tests, MalformedTextGivesNothing) {
  // Skipping is on, yet nothing helps: "Z" holds only six bits, and "Zg=a" has data after its
  // padding.
  for (const std::string_view text : {"Z", "Zm9vY", "Zg=a", "Zg===", "Zm8=="})
    EXPECT_EQ(base64Decode(text, true), std::nullopt) << text;
}

}  // namespace
}  // namespace ns
