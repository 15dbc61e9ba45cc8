/*
 * Checks that an existing folder, the temporary directory, reads as unsigned and yields no signing
 * information, and that a missing or empty path gives no StaticCode.
 */
#include "Platform/Security/StaticCode.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(StaticCodeTests, AnItemOnDiskReadsAsUnsignedAndAMissingOneHasNoStaticCode) {
  const auto code = StaticCode::withPath(std::filesystem::temp_directory_path());
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(code->checkValidity(0), StaticCode::statusUnsigned);
  EXPECT_EQ(code->signingInformation(2), std::nullopt);
  EXPECT_FALSE(StaticCode::withPath("/nonexistent/corvix-static-code").has_value());
  EXPECT_FALSE(StaticCode::withPath("").has_value());
}

}  // namespace
}  // namespace ns
