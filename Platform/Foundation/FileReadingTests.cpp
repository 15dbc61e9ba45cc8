/*
 * Checks the file readers with small files written byte for byte into a temporary folder. The byte
 * tests cover size, limit, file type and permission, and the text tests cover how the encoding is
 * chosen. Failures are compared by error code, since callers tell them apart by it.
 */
#include "Platform/Foundation/FileReading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testsupport/ChildProcessRun.h"
#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

class FileReadingTests : public ::testing::Test {
 protected:
  // Binary mode and an explicit length keep NUL bytes in the contents. The path is returned so
  // that a call can create and read a file in one expression.
  std::string file(const std::string& name, std::string_view contents) const {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path.string();
  }
  TemporaryFolder folder_;
};

TEST_F(FileReadingTests, BytesAreReadWholeCachedOrNot) {
  // Larger than the reader's buffer of 65,536 bytes, so the content arrives in at least four
  // reads, and a loop that stopped early would show in the size.
  const std::string big(200'000, 'z');
  const auto path = file("big", big);
  for (const bool uncached : {false, true}) {
    const auto data = readFileData(path, uncached);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), big.size());
  }
}

TEST_F(FileReadingTests, AFileOverTheLimitIsTooLarge) {
  const auto path = file("five", "12345");
  // The limit is inclusive: five bytes pass with a limit of 5 and fail with 4.
  EXPECT_TRUE(readFileData(path, false, 5));
  const auto data = readFileData(path, false, 4);
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error()->code(), FileReadTooLargeError);
}

TEST_F(FileReadingTests, MissingFoldersFIFOsAndNulPathsFailWithoutWaiting) {
  ::mkfifo((folder_ / "fifo").c_str(), 0600);
  // The FIFO has no writer, so a blocking open would hang the test here. /dev/zero has no end and
  // would be read forever. The last path would open "real" if it were cut at the NUL.
  const struct {
    std::string path;
    std::int64_t code;
  } cases[] = {
      {(folder_ / "missing").string(), FileReadNoSuchFileError},
      {(folder_ / "fifo").string(), FileReadUnknownError},
      {"/dev/zero", FileReadUnknownError},
      {folder_.path().string(), FileReadUnknownError},
      {file("real", "x") + std::string(1, '\0') + "x", FileReadUnknownError},
  };
  for (const auto& c : cases) {
    const auto data = readFileData(c.path);
    ASSERT_FALSE(data) << c.path;
    EXPECT_EQ(data.error()->domain(), CocoaErrorDomain);
    EXPECT_EQ(data.error()->code(), c.code) << c.path;
    // The error keeps the path as it was passed, including the NUL and what follows it.
    EXPECT_EQ(data.error()->userInfo().at("NSFilePath").string()[0], c.path);
  }
}

TEST_F(FileReadingTests, AnUnreadableFileIsThePermissionError) {
  // As root the mode would not stop the read: the check runs as an unprivileged user.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
  const auto path = file("secret", "s");
  std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  const int status = runInChild(
      [&] {
        const auto data = readFileData(path);
        // Both levels are checked inside the child, because just its exit status comes back.
        return !data && data.error()->code() == FileReadNoPermissionError &&
                       data.error()->underlyingError()->code() == EACCES
                   ? 0
                   : 1;
      },
      true);
  EXPECT_EQ(status, 0);
}

TEST_F(FileReadingTests, TextIsDetectedFromItsMarkOrStrictUTF8AndNeverGuessed) {
  EXPECT_EQ(readFileText(file("utf8", "caf\xc3\xa9")), "caf\u00e9");
  // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(readFileText(file("bom8", "\xEF\xBB\xBF" "a")), "a");
  EXPECT_EQ(readFileText(file("bom16le", std::string_view("\xFF\xFEh\0i\0", 6))), "hi");
  EXPECT_EQ(readFileText(file("bom16be", std::string_view("\xFE\xFF\0h\0i", 6))), "hi");
  // Begins with the UTF-16 little-endian mark as well, so "h" comes out only if the longer mark is
  // tried first.
  EXPECT_EQ(readFileText(file("bom32le", std::string_view("\xFF\xFE\0\0h\0\0\0", 8))), "h");
  EXPECT_EQ(readFileText(file("empty", "")), "");

  // A lone E9 is not valid UTF-8 and there is no mark, so the encoding is unknown. The same file
  // reads well as Latin-1 when asked for, and asking for UTF-8 gives the other code, since then
  // the given encoding is what does not fit.
  const auto latin1 = readFileText(file("latin1", "caf\xe9"));
  ASSERT_FALSE(latin1);
  EXPECT_EQ(latin1.error()->code(), FileReadUnknownStringEncodingError);
  EXPECT_EQ(readFileText(folder_ / "latin1", ISOLatin1StringEncoding), "caf\u00e9");
  const auto wrong = readFileText(folder_ / "latin1", UTF8StringEncoding);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error()->code(), FileReadInapplicableStringEncodingError);
  EXPECT_EQ(readFileText(folder_ / "missing").error()->code(), FileReadNoSuchFileError);
}

}  // namespace
}  // namespace ns
