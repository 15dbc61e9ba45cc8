/*
 * Exercises appending, whole-file writing and exclusive creation against real files in temporary
 * folders. The tests check both the returned error and what remains on disk, including leftover
 * temporary files. Cases that need a process-wide limit or an unprivileged writer run in a child
 * process, and the parent then inspects the files.
 */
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

#include "testsupport/ChildProcessRun.h"
#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

// The first call creates the file, the second extends it, and the empty one must succeed without
// changing it.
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
  // The domain and code are the platform's, 4 for a missing folder, while the system's ENOENT sits
  // in the underlying error.
  EXPECT_EQ(noFolder.error()->domain(), CocoaErrorDomain);
  EXPECT_EQ(noFolder.error()->code(), 4);
  EXPECT_EQ(noFolder.error()->underlyingError()->code(), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A folder in the way is not replaced by a file.
  const std::string taken = folder / "taken";
  std::filesystem::create_directory(taken);
  // Opening a folder for writing fails with EISDIR, which has no case of its own in the mapping
  // and so gives 512.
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
  // The file holds 4 bytes and the limit is 6, so the first write stores 2 bytes and the next
  // fails with EFBIG. SIGXFSZ must be ignored, since by default it would end the process before
  // write could return. The limit dies with the child.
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
  // The parent reads the file the child worked on: the 2 extra bytes must be gone.
  EXPECT_EQ(TemporaryFolder::contents(file), "kept");
}

TEST(FileWritingTests, OnlyRegularFilesAreAppendedToAndNothingWaits) {
  TemporaryFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The non-blocking open fails with ENXIO here, before the file type is ever checked.
  const auto nobodyReads = appendDataToFile(Data::fromString("x"), fifo);  // would block for a reader
  ASSERT_FALSE(nobodyReads);
  EXPECT_EQ(nobodyReads.error()->underlyingError()->code(), ENXIO);

  // With a reader present the FIFO can be opened for writing, so the refusal now has to come from
  // the regular-file check.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::vector<std::string> refused = {fifo};
  // A character device that opens normally covers the same check; it is tried only where it
  // exists.
  if (std::filesystem::exists("/dev/full")) refused.push_back("/dev/full");
  for (const auto& path : refused) {
    const auto result = appendDataToFile(Data::fromString("x"), path);
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error()->code(), 512) << path;
    EXPECT_NE(result.error()->localizedDescription().find("isn\u2019t a regular file"), std::string::npos) << path;
  }
  char byte = 0;
  // A result of 0 is end of file: no writer is left and no byte was sent. A stray byte would give
  // 1.
  EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing reached the FIFO";
  close(reader);
}

// The status starts zeroed, so a file that cannot be examined reads as mode 0 and fails the
// comparisons.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(FileWritingTests, WholeContentsReplaceTheFileAtomicallyOrInPlace) {
  TemporaryFolder folder;
  const std::string file = folder / "settings.plist";
  for (const bool atomically : {true, false}) {
    // The first contents are longer than the second, so a write that did not drop the old tail
    // would show.
    ASSERT_TRUE(writeDataToFile(Data::fromString("first, longer"), file, atomically));
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(writeDataToFile(Data::fromString("second"), file, atomically));
    EXPECT_EQ(TemporaryFolder::contents(file), "second");
    // The atomic route has to copy these bits to the replacement; the in-place route keeps them by
    // reusing the file.
    EXPECT_EQ(modeOf(file), 0640u) << atomically;
    // Removing the file makes the second round start with a creation too.
    std::filesystem::remove(file);
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
  const auto noFolder = writeDataToFile(Data::fromString("x"), folder / "missing/file", true);
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.error()->code(), 4);
  // Cut at the NUL, this path would name the file itself, so the next check makes sure that file
  // was not created.
  EXPECT_FALSE(writeDataToFile(Data::fromString("x"), file + std::string(1, '\0') + "x", false));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(FileWritingTests, AFailedAtomicWriteLeavesTheOldContentsAndNoTemporaryFile) {
  TemporaryFolder folder;
  const std::string file = folder / "kept";
  ASSERT_TRUE(writeDataToFile(Data::fromString("old"), file, false));
  ::chmod(file.c_str(), 0666);
  ::chmod(folder.path().c_str(), 0555);
  // An unprivileged writer may change the file, but not the folder the atomic write needs.
  const int status = runInChild(
      [&] {
        // The existing file is writable, but the sibling cannot be created in a read-only folder,
        // which gives EACCES and code 513.
        const auto result = writeDataToFile(Data::fromString("new"), file, true);
        return !result && result.error()->code() == 513 ? 0 : 1;
      },
      true);
  ::chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TemporaryFolder::contents(file), "old");
  // One entry means only the old file is there, without a temporary sibling.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

  // A folder in the destination's place stays.
  std::filesystem::create_directory(folder / "dir");
  // Here the sibling is written in full and only the rename fails, as a file cannot replace a
  // folder. The count of 2 below, the kept file and the folder, shows the sibling was removed.
  EXPECT_FALSE(writeDataToFile(Data::fromString("x"), folder / "dir", true));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(FileWritingTests, NewFilesAreExclusiveAndNeverFollowALink) {
  TemporaryFolder folder;
  const std::string file = folder / "new";
  ASSERT_TRUE(createNewFile(file, 0600));
  EXPECT_EQ(modeOf(file), 0600u);
  const auto again = createNewFile(file, 0600);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error()->underlyingError()->code(), EEXIST);
  std::filesystem::create_symlink(folder / "target", folder / "planted");
  // The link's target does not exist, so following the link would create it. Exclusive creation
  // refuses the link itself.
  EXPECT_FALSE(createNewFile(folder / "planted", 0600));
  EXPECT_FALSE(std::filesystem::exists(folder / "target"));
}

}  // namespace
}  // namespace ns
