/*
 * Compares the digests with known values, both through the one-shot functions and through an
 * object fed in pieces. Results are compared as lower-case hexadecimal text, so hexString is
 * exercised along with them.
 */
#include "Platform/CommonCrypto/Digest.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace ns {
namespace {

// Views the characters without copying them, so the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Published vectors: FIPS 180 examples and RFC 1321's test suite; one million "a" spans many chunks.
TEST(DigestTests, PublishedVectors) {
  // At 65,536 bytes a chunk this takes 15 full chunks and a last one of 16,960 bytes.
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
    // The input's size labels a failure, which avoids printing the million characters.
    EXPECT_EQ(hexString(Digest::sha1(bytesOf(c.input))), c.sha1) << c.input.size();
    EXPECT_EQ(hexString(Digest::md5(bytesOf(c.input))), c.md5) << c.input.size();
  }
  EXPECT_EQ(hexString(Digest::sha512(bytesOf(""))),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
            "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
  EXPECT_EQ(hexString(Digest::sha512(bytesOf("abc"))),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  EXPECT_EQ(Digest(Digest::Algorithm::sha512).length(), 64u);
  EXPECT_EQ(Digest(Digest::Algorithm::md5).length(), 16u);
}

TEST(DigestTests, FeedingInPiecesGivesTheDigestOfTheWhole) {
  Digest digest(Digest::Algorithm::sha1);
  digest.update(bytesOf("a"));
  // An empty piece between two others must not change the result, which is the digest of "abc".
  digest.update(bytesOf(""));
  digest.update(bytesOf("bc"));
  EXPECT_EQ(hexString(digest.finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestDeathTests, FeedingAfterFinishIsAProgrammingError) {
  Digest digest(Digest::Algorithm::md5);
  digest.finish();
  // The pattern is matched against standard error, where fatal() writes its message before
  // aborting.
  EXPECT_DEATH(digest.update(bytesOf("x")), "after finish");
}

}  // namespace
}  // namespace ns
