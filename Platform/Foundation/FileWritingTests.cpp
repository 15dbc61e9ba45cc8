#include "Platform/Foundation/FileWriting.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

TEST(FileWritingTests, AppendsToTheEndAndCreatesAMissingFile) {
  TemporaryFolder folder;
  const std::string file = folder / "log.txt";
  ASSERT_TRUE(appendDataToFile(Data::fromString("AB"), file));
  ASSERT_TRUE(appendDataToFile(Data::fromString("CD"), file));
  ASSERT_TRUE(appendDataToFile(Data(), file));
  EXPECT_EQ(TemporaryFolder::contents(file), "ABCD");
}

TEST(FileWritingTests, AFailedOpenReportsTheFileErrorAndTouchesNothing) {
  TemporaryFolder folder;
  const std::string missing = folder / "no-such-folder/file.txt";
  const auto noFolder = appendDataToFile(Data::fromString("x"), missing);
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.error()->domain(), CocoaErrorDomain);
  EXPECT_EQ(noFolder.error()->code(), 4);
  EXPECT_EQ(noFolder.error()->underlyingError()->code(), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A folder in the way is not replaced by a file.
  const std::string taken = folder / "taken";
  std::filesystem::create_directory(taken);
  const auto isFolder = appendDataToFile(Data::fromString("x"), taken);
  ASSERT_FALSE(isFolder);
  EXPECT_EQ(isFolder.error()->code(), 512);
  EXPECT_EQ(isFolder.error()->userInfo().at(FilePathErrorKey).string()[0], taken);
  EXPECT_TRUE(std::filesystem::is_directory(taken));
}

TEST(FileWritingTests, AFailedWriteReportsTheFileError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto result = appendDataToFile(Data::fromString("x"), "/dev/full");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error()->code(), 640);
}

}  // namespace
}  // namespace ns
