#include "Platform/CommonCrypto/Digest.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace ns {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Published vectors: FIPS 180 examples and RFC 1321's test suite; one million "a" spans many chunks.
TEST(DigestTests, PublishedVectors) {
  const std::string million(1'000'000, 'a');
  struct Case {
    std::string_view input, sha1, md5;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
      {million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f", "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hexString(Digest::sha1(bytesOf(c.input))), c.sha1) << c.input.size();
    EXPECT_EQ(hexString(Digest::md5(bytesOf(c.input))), c.md5) << c.input.size();
  }
}

TEST(DigestTests, FeedingInPiecesGivesTheDigestOfTheWhole) {
  Digest digest(Digest::Algorithm::sha1);
  digest.update(bytesOf("a"));
  digest.update(bytesOf(""));
  digest.update(bytesOf("bc"));
  EXPECT_EQ(hexString(digest.finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestDeathTests, FeedingAfterFinishIsAProgrammingError) {
  Digest digest(Digest::Algorithm::md5);
  digest.finish();
  EXPECT_DEATH(digest.update(bytesOf("x")), "after finish");
}

}  // namespace
}  // namespace ns
