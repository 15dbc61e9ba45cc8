/*
 * Checks parsing, writing and random creation of identifiers through their text form.
 */
#include "Platform/Base/UUID.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(UUIDTests, TextFormIsUpperCaseAndParsesEitherCase) {
  const auto uuid = UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(uuid);
  EXPECT_EQ(uuid->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(UUID::fromString(uuid->uuidString()), uuid);
}

TEST(UUIDTests, MalformedTextIsRefused) {
  // In order: empty, no dashes, one digit short, a non-hexadecimal letter, a wrong separator, and
  // one digit too many.
  for (const char* text : {"", "e621e1f8c36c495a93fc0c247a3e6e5f", "e621e1f8-c36c-495a-93fc-0c247a3e6e5", "g621e1f8-c36c-495a-93fc-0c247a3e6e5f",
                           "e621e1f8-c36c-495a-93fc_0c247a3e6e5f", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f0"})
    EXPECT_FALSE(UUID::fromString(text)) << text;
}

TEST(UUIDTests, RandomIdentifiersAreVersionFourAndDistinct) {
  const UUID a = UUID::random(), b = UUID::random();
  EXPECT_NE(a, b);
  // Character 14 is the high digit of byte 6, the version; character 19 is that of byte 8, whose
  // variant bits allow only 8, 9, A or B.
  EXPECT_EQ(a.uuidString()[14], '4');
  EXPECT_NE(std::string("89AB").find(a.uuidString()[19]), std::string::npos);
}

}  // namespace
}  // namespace ns
