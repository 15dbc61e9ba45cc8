/*
 * Checks the order of the encoding list and the exact bytes that appends leave in files. Each file
 * test works in its own temporary folder. The failure cases tell errors of the framework's own
 * domain, for unconvertible text, from Cocoa errors, for targets that are not ordinary files.
 */
#include "CorvixNativeUI/Core/Extensions/StringEncodingAdditions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <fstream>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/FileWriting.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(StringEncodingAdditionsTests, EncodingsInThePlatformsOrderOrByName) {
  const auto plain = vx_availableStringEncodings(false);
  EXPECT_EQ(plain, ns::availableStringEncodings());
  const auto sorted = vx_availableStringEncodings(true);
  ASSERT_EQ(sorted.size(), plain.size());
  // Together with the equal sizes this shows that sorting neither loses nor doubles an encoding.
  EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), plain.begin()));
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const auto a = icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(sorted[i - 1]));
    const auto b = icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(sorted[i]));
    // Equal is allowed, since two names may differ only in case.
    EXPECT_LE(a.caseCompare(b, U_FOLD_CASE_DEFAULT), 0) << i;
  }
}

TEST(StringEncodingAdditionsTests, AppendingTextInAnEncoding) {
  TemporaryFolder folder;
  const std::string file = folder / "notes.txt";
  ASSERT_TRUE(vx_append("AB", file, ns::UTF8StringEncoding));
  ASSERT_TRUE(vx_append("CD", file, ns::UTF8StringEncoding));
  // Each call encodes only its own text, so the file ends with the single Latin-1 byte E9 after
  // its UTF-8 content.
  ASSERT_TRUE(vx_append("\u00e9", file, ns::ISOLatin1StringEncoding));
  EXPECT_EQ(TemporaryFolder::contents(file), "ABCD\xe9");
}

TEST(StringEncodingAdditionsTests, AByteOrderMarkStartsTheFileAndNothingElse) {
  TemporaryFolder folder;
  const std::string file = folder / "utf16.txt";
  ASSERT_TRUE(vx_append("A", file, ns::UnicodeStringEncoding));
  ASSERT_TRUE(vx_append("B", file, ns::UnicodeStringEncoding));
  // The literal is split after the mark because the "A" would otherwise be read as part of the
  // hexadecimal escape. The length 6 keeps the embedded zeros: two bytes of mark and two for each
  // letter.
  EXPECT_EQ(TemporaryFolder::contents(file), std::string("\xFF\xFE" "A\0" "B\0", 6));

  // Appended text follows the byte order of the mark already there.
  const std::string bigEndian = folder / "utf16be.txt";
  ASSERT_TRUE(vx_append("A", bigEndian, ns::UTF16BigEndianStringEncoding));
  // The temporary stream closes at the end of this statement, so the mark and the "A" are on disk
  // before the append looks for them.
  std::ofstream(bigEndian, std::ios::trunc | std::ios::binary) << std::string("\xFE\xFF\0A", 4);
  ASSERT_TRUE(vx_append("B", bigEndian, ns::UnicodeStringEncoding));
  EXPECT_EQ(TemporaryFolder::contents(bigEndian), std::string("\xFE\xFF\0A\0B", 6));

  const std::string empty = folder / "empty.txt";
  std::ofstream{empty};
  // A file that exists but is empty is treated like a new one and gets the mark.
  ASSERT_TRUE(vx_append("C", empty, ns::UnicodeStringEncoding));
  EXPECT_EQ(TemporaryFolder::contents(empty), std::string("\xFF\xFE" "C\0", 4));
}

TEST(StringEncodingAdditionsTests, AppendingToSomethingOtherThanAFileFailsAtOnce) {
  TemporaryFolder folder;
  const std::string fifo = folder / "fifo";
  // Opening a pipe for writing normally waits for a reader, so a blocking open would hang the test
  // here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto result = vx_append("x", fifo, ns::UTF8StringEncoding);  // nobody reads: it must not wait
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error()->domain(), ns::CocoaErrorDomain);
}

TEST(StringEncodingAdditionsTests, AFailedAppendLeavesTheFileUnchanged) {
  TemporaryFolder folder;
  const std::string file = folder / "notes.txt";
  ASSERT_TRUE(vx_append("kept", file, ns::UTF8StringEncoding));

  // These Cyrillic letters do not exist in ASCII, so the append fails before the file is touched.
  const auto unconvertible = vx_append("\u0416\u0443\u043a", file, ns::ASCIIStringEncoding);
  ASSERT_FALSE(unconvertible);
  EXPECT_EQ(unconvertible.error()->localizedDescription(), "Failed to convert string to data using provided encoding");
  EXPECT_EQ(unconvertible.error()->domain(), vx_frameworkErrorDomain());
  EXPECT_EQ(unconvertible.error()->code(), 0);
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");

  // Here the text converts, but the target is a folder, so the error comes from the file system
  // side and has the Cocoa domain.
  const auto intoFolder = vx_append("x", folder.path().string(), ns::UTF8StringEncoding);
  ASSERT_FALSE(intoFolder);
  EXPECT_EQ(intoFolder.error()->domain(), ns::CocoaErrorDomain);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");
}

}  // namespace
