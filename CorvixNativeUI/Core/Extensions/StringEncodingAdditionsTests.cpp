#include "CorvixNativeUI/Core/Extensions/StringEncodingAdditions.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/FileWriting.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(StringEncodingAdditionsTests, EncodingsInThePlatformsOrderOrByName) {
  const auto plain = vx_availableStringEncodings(false);
  EXPECT_EQ(plain, ns::availableStringEncodings());
  const auto sorted = vx_availableStringEncodings(true);
  ASSERT_EQ(sorted.size(), plain.size());
  EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), plain.begin()));
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const auto a = icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(sorted[i - 1]));
    const auto b = icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(sorted[i]));
    EXPECT_LE(a.caseCompare(b, U_FOLD_CASE_DEFAULT), 0) << i;
  }
}

TEST(StringEncodingAdditionsTests, AppendingTextInAnEncoding) {
  TemporaryFolder folder;
  const std::string file = folder / "notes.txt";
  ASSERT_TRUE(vx_append("AB", file, ns::UTF8StringEncoding));
  ASSERT_TRUE(vx_append("CD", file, ns::UTF8StringEncoding));
  ASSERT_TRUE(vx_append("\u00e9", file, ns::ISOLatin1StringEncoding));
  EXPECT_EQ(TemporaryFolder::contents(file), "ABCD\xe9");
}

TEST(StringEncodingAdditionsTests, AFailedAppendLeavesTheFileUnchanged) {
  TemporaryFolder folder;
  const std::string file = folder / "notes.txt";
  ASSERT_TRUE(vx_append("kept", file, ns::UTF8StringEncoding));

  const auto unconvertible = vx_append("\u0416\u0443\u043a", file, ns::ASCIIStringEncoding);
  ASSERT_FALSE(unconvertible);
  EXPECT_EQ(unconvertible.error()->localizedDescription(), "Failed to convert string to data using provided encoding");
  EXPECT_EQ(unconvertible.error()->domain(), vx_frameworkErrorDomain());
  EXPECT_EQ(unconvertible.error()->code(), 0);
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");

  const auto intoFolder = vx_append("x", folder.path().string(), ns::UTF8StringEncoding);
  ASSERT_FALSE(intoFolder);
  EXPECT_EQ(intoFolder.error()->domain(), ns::CocoaErrorDomain);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");
}

}  // namespace
