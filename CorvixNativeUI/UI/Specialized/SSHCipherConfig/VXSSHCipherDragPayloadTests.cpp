/*
 * Checks the payload's text form both ways, and that near misses of the format are refused.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDragPayload.h"

#include <gtest/gtest.h>

namespace {

TEST(VXSSHCipherDragPayloadTests, ReadsOnlyTwoPartsOfDigits) {
  EXPECT_EQ((VXSSHCipherDragPayload{0, 3}).text(), "0;3");
  // The second number is the largest a 64-bit index holds; the refused list below has the next one
  // up.
  const auto read = VXSSHCipherDragPayload::parse("12;18446744073709551615");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->categoryIndex, 12u);
  EXPECT_EQ(read->cipherIndex, UINT64_MAX);
  for (const char* bad : {"", ";", "0", "0;", ";1", "0;1;2", "-0;1", "+0;1", "0;-1", " 0;1", "0;1 ", "0 ;1", "0;1.5",
                          "1e2;0", "0x1;0", "a;b", "0;18446744073709551616", "0,1", "\xD9\xA1;0"})
    EXPECT_FALSE(VXSSHCipherDragPayload::parse(bad)) << bad;
}

}  // namespace
