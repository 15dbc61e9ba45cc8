#include "Platform/Foundation/FileWriting.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// The file-size limit makes the second write fail part-way, as a full disk would.
TEST(FileWritingTests, AFailedWriteReportsTheFileErrorAndTakesBackWhatItWrote) {
  TemporaryFolder folder;
  const std::string file = folder / "log.txt";
  ASSERT_TRUE(appendDataToFile(Data::fromString("kept"), file));
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 6;
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = appendDataToFile(Data::fromString("more than fits"), file);
        std::exit(!result && result.error()->underlyingError()->code() == EFBIG ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");
}

TEST(FileWritingTests, OnlyRegularFilesAreAppendedToAndNothingWaits) {
  TemporaryFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto nobodyReads = appendDataToFile(Data::fromString("x"), fifo);  // would block for a reader
  ASSERT_FALSE(nobodyReads);
  EXPECT_EQ(nobodyReads.error()->underlyingError()->code(), ENXIO);

  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::vector<std::string> refused = {fifo};
  if (std::filesystem::exists("/dev/full")) refused.push_back("/dev/full");
  for (const auto& path : refused) {
    const auto result = appendDataToFile(Data::fromString("x"), path);
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error()->code(), 512) << path;
    EXPECT_NE(result.error()->localizedDescription().find("isn\u2019t a regular file"), std::string::npos) << path;
  }
  char byte = 0;
  EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing reached the FIFO";
  close(reader);
}

}  // namespace
}  // namespace ns
