/*
 * Tests both shared-memory classes against the real system calls, checking results, log entries
 * and the names left behind. Each test works with a name of its own and a recording logger, and
 * the fixture removes that name afterwards. Several expectations are tied to Linux: segments are
 * looked up under /dev/shm, and messages end in its error numbers, 2 for ENOENT and 22 for EINVAL.
 */
#include "CorvixNativeUI/Files/SharedMemory/VXSharedMemory.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXObjCLoggerAdapter.h"
#include "CorvixNativeUI/Files/SharedMemory/VXObjCSharedMemory.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/RecordingLogger.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A name no other test or run uses.
std::string uniqueName() {
  // The process id separates parallel runs, and the counter separates tests within one process; it
  // is atomic so that concurrent calls still get different numbers.
  static std::atomic<int> counter{0};
  return "/corvix-shm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool nameExists(const std::string& name) {
  // Opens without O_CREAT, so the check cannot create the name it is looking for.
  const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Shared memory logs with nil category and details, which the adapter is expected to deliver as
// "Application" and an empty string.
RecordingLogger::Entry entry(const std::string& message, VXLogLevel level) {
  return {message, level, "Application", ""};
}

class VXSharedMemoryTests : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so no segment name is left in the system. Most tests have
  // removed the name by then, and the failing unlink is ignored.
  void TearDown() override { ::shm_unlink(name.c_str()); }

  std::string name = uniqueName();
  objc::Ref<RecordingLogger> logger = RecordingLogger::make();
};

TEST_F(VXSharedMemoryTests, CreatingMapsTheRequestedSizeWithTheSegmentsOwnMode) {
  const auto memory = VXSharedMemory::createWithFilename(name, 4096, logger);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->size(), 4096);
  EXPECT_THAT(logger->entries(),
              ElementsAre(entry("Created shared memory with filename \"" + name +
                                    "\". Requested size: 4096 bytes, Actual size: 4096 bytes",
                                VXLogLevel::verbose)));
  // Writing the last byte touches the far end of the requested range, not just its start.
  static_cast<char*>(memory->data())[4095] = 'x';

  struct stat status {};
  ASSERT_EQ(::stat(("/dev/shm" + name).c_str(), &status), 0);
  // The mask keeps the permission bits and drops the file type. The expected 0640 holds under a
  // umask such as 022, but one of 077 would reduce it to 0600.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_TRUE(VXSharedMemory::unmapAndUnlinkData(memory->data(), memory->size(), name, logger));
  EXPECT_FALSE(nameExists(name));
}

TEST_F(VXSharedMemoryTests, CreatingOverALeftOverNameGivesAFreshSegmentAndThePeerKeepsTheOldOne) {
  // Plays a segment left by another process, made with raw calls and a different size and mode.
  // The peer's mapping stays valid after its descriptor is closed.
  const int old = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(old, 0);
  ASSERT_EQ(::ftruncate(old, 8192), 0);
  auto* peer = static_cast<char*>(::mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_SHARED, old, 0));
  ::close(old);
  ASSERT_NE(peer, MAP_FAILED);
  std::memset(peer, 'p', 8192);

  const auto memory = VXSharedMemory::createWithFilename(name, 4096, logger);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->size(), 4096);
  const auto* bytes = static_cast<const char*>(memory->data());
  // All zeros show that this is new memory: reusing the old segment would have shown the peer's
  // 'p' bytes. The peer still reads 'p' because unlinking takes away the name, not the mapped
  // memory.
  EXPECT_EQ(std::string(bytes, 4096), std::string(4096, '\0'));
  EXPECT_EQ(peer[0], 'p');
  ::munmap(peer, 8192);
  EXPECT_TRUE(VXSharedMemory::unmapData(memory->data(), memory->size(), logger));
}

// Truncating to 0 succeeds, so mmap is the call that refuses the length with EINVAL. The name
// already exists at that point and has to be removed again.
TEST_F(VXSharedMemoryTests, SizeZeroFailsAtTheMappingAndRemovesTheName) {
  EXPECT_EQ(VXSharedMemory::createWithFilename(name, 0, logger), nullptr);
  EXPECT_THAT(logger->entries(), ElementsAre(entry("Failed to mmap shared memory: 22", VXLogLevel::error)));
  EXPECT_FALSE(nameExists(name));
}

// Here ftruncate fails with EINVAL before any mapping is tried, and the name is removed just the
// same.
TEST_F(VXSharedMemoryTests, ANegativeSizeFailsAtTheTruncationAndRemovesTheName) {
  EXPECT_EQ(VXSharedMemory::createWithFilename(name, -1, logger), nullptr);
  EXPECT_THAT(logger->entries(), ElementsAre(entry("Failed to truncate shared memory FD: 22", VXLogLevel::error)));
  EXPECT_FALSE(nameExists(name));
}

TEST_F(VXSharedMemoryTests, OpeningAMissingNameLogsTheErrorNumber) {
  EXPECT_EQ(VXSharedMemory::getWithFilename(name, 4096, logger), nullptr);
  EXPECT_THAT(logger->entries(), ElementsAre(entry("Failed to open shared memory FD: 2", VXLogLevel::error)));
}

TEST_F(VXSharedMemoryTests, OpeningWithAnotherSizeLogsTheDifferenceAndNeverMapsLessThanExpected) {
  // Created with a null logger so that the recording logger holds only what the later opens
  // report.
  const auto memory = VXSharedMemory::createWithFilename(name, 4096, nullptr);
  ASSERT_NE(memory, nullptr);
  static_cast<char*>(memory->data())[4095] = 'z';

  // A larger segment than expected is mapped at its real length.
  auto* smaller = static_cast<char*>(VXSharedMemory::getWithFilename(name, 1024, logger));
  // This is a second mapping of the same segment at another address, so it has its own entry in
  // the table and shows the 'z' written through the first. Byte 4095 is readable although only
  // 1024 bytes were asked for.
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(smaller[4095], 'z');
  const auto entries = logger->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], entry("Actual size of shared memory differs from requested size. Requested size: 1024 bytes, "
                              "Actual size: 4096 bytes",
                              VXLogLevel::verbose));
  // The descriptor number depends on what the process has open, hence the pattern. The size in
  // this message is the one requested.
  EXPECT_THAT(entries[1].message, ::testing::MatchesRegex("Retrieved shared memory with FD [0-9]+ and Size 1024"));

  // A shorter one would let the caller read past its end.
  const auto shortLogger = RecordingLogger::make();
  EXPECT_EQ(VXSharedMemory::getWithFilename(name, 8192, shortLogger), nullptr);
  EXPECT_THAT(shortLogger->entries(),
              ElementsAre(entry("Actual size of shared memory differs from requested size. Requested size: 8192 bytes, "
                                "Actual size: 4096 bytes",
                                VXLogLevel::verbose)));
  // Passing 1024 still releases the full 4096 bytes, because the recorded length is used.
  EXPECT_TRUE(VXSharedMemory::unmapData(smaller, 1024, nullptr));
  EXPECT_TRUE(VXSharedMemory::unmapAndUnlinkData(memory->data(), memory->size(), name, nullptr));
}

TEST_F(VXSharedMemoryTests, OnlyMappingsMadeHereAreUnmappedAndTheNameGoesInAnyCase) {
  const auto memory = VXSharedMemory::createWithFilename(name, 4096, nullptr);
  ASSERT_NE(memory, nullptr);
  // A larger size than mapped must not reach the neighbouring pages.
  EXPECT_TRUE(VXSharedMemory::unmapData(memory->data(), 1 << 20, logger));
  // The first unmap removed the entry, so the same address is now unknown. The object still
  // returns it, but nothing dereferences it.
  EXPECT_FALSE(VXSharedMemory::unmapData(memory->data(), memory->size(), logger));
  // A stack address is valid memory but was not mapped by this code, and must be refused before
  // munmap sees it.
  int local = 0;
  EXPECT_FALSE(VXSharedMemory::unmapData(&local, 4, logger));
  EXPECT_FALSE(VXSharedMemory::unmapData(nullptr, 4096, logger));
  EXPECT_THAT(logger->entries(), IsEmpty());

  // The unmap fails because the memory is already gone, yet the name is still removed. Only the
  // unmap is logged, and the combined result is false.
  EXPECT_FALSE(VXSharedMemory::unmapAndUnlinkData(memory->data(), memory->size(), name, logger));
  EXPECT_THAT(logger->entries(), ElementsAre(entry("Failed to unmap shared memory: 22", VXLogLevel::error)));
  EXPECT_FALSE(nameExists(name));
  EXPECT_FALSE(VXSharedMemory::unlinkFilename(name, logger));
}

TEST_F(VXSharedMemoryTests, RemovingANameTwiceAnswersNoTheSecondTime) {
  // The returned object is dropped at once, which leaves the memory mapped; removing the name does
  // not depend on it.
  ASSERT_NE(VXSharedMemory::createWithFilename(name, 4096, nullptr), nullptr);
  EXPECT_TRUE(VXSharedMemory::unlinkFilename(name, logger));
  EXPECT_FALSE(VXSharedMemory::unlinkFilename(name, logger));
  EXPECT_THAT(logger->entries(), IsEmpty());
}

TEST_F(VXSharedMemoryTests, InvalidNamesAreRefusedBeforeAnySystemCall) {
  // The length 4 covers '/', 'a', NUL and 'b'; without it the string would end at the NUL and be
  // the valid name "/a".
  const std::string nul("/a\0b", 4);
  for (const std::string& bad : {std::string(), std::string("plain"), std::string("/"), std::string("/a/b"),
                                 std::string("//a"), std::string("/.."), nul, "/" + std::string(256, 'n')}) {
    SCOPED_TRACE(bad);
    const auto badLogger = RecordingLogger::make();
    EXPECT_EQ(VXSharedMemory::createWithFilename(bad, 4096, badLogger), nullptr);
    EXPECT_EQ(VXSharedMemory::getWithFilename(bad, 4096, badLogger), nullptr);
    EXPECT_FALSE(VXSharedMemory::unlinkFilename(bad, badLogger));
    int local = 0;
    EXPECT_FALSE(VXSharedMemory::unmapAndUnlinkData(&local, 4, bad, badLogger));
    // The order follows the calls above. Unlinking alone logs nothing, so five reported failures
    // become four entries: the combined call gives the last two, one for each of its steps.
    EXPECT_THAT(badLogger->entries(), ElementsAre(entry("Failed to create shared memory FD: 22", VXLogLevel::error),
                                                  entry("Failed to open shared memory FD: 22", VXLogLevel::error),
                                                  entry("Failed to unmap shared memory: 22", VXLogLevel::error),
                                                  entry("Failed to unlink shared memory: 22", VXLogLevel::error)));
  }
  // The longest name the system takes is still accepted.
  const std::string longest = "/" + std::to_string(::getpid()) + std::string(255 - std::to_string(::getpid()).size(), 'n');
  EXPECT_NE(VXSharedMemory::createWithFilename(longest, 16, nullptr), nullptr);
  EXPECT_TRUE(VXSharedMemory::unlinkFilename(longest, nullptr));
}

TEST_F(VXSharedMemoryTests, BytesWrittenHereAreReadByAnotherProcessOpeningTheName) {
  const auto memory = VXSharedMemory::createWithFilename(name, 4096, nullptr);
  ASSERT_NE(memory, nullptr);
  std::strcpy(static_cast<char*>(memory->data()), "from the parent");
  // The child opens the segment by name instead of using the parent's pointer, and reports a wrong
  // or missing text as status 1. Its reply goes to offset 2048, clear of the parent's text, so
  // both can be checked.
  const int status = runInChild([&] {
    auto* bytes = static_cast<char*>(VXSharedMemory::getWithFilename(name, 4096, nullptr));
    if (!bytes || std::strcmp(bytes, "from the parent") != 0) return 1;
    std::strcpy(bytes + 2048, "from the child");
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_STREQ(static_cast<const char*>(memory->data()) + 2048, "from the child");
  EXPECT_TRUE(VXSharedMemory::unmapAndUnlinkData(memory->data(), memory->size(), name, nullptr));
}

TEST_F(VXSharedMemoryTests, TheSelectorFormsTakeAndGiveAddresses) {
  std::int64_t createdSize = 0;
  // Calls through the runtime class with integers in place of pointers, including the address of
  // createdSize, which the method writes through.
  const auto start = objc::send<std::uint64_t>(
      objc::Value(&VXObjCSharedMemory::runtimeClass()), "createSharedMemoryWithFilename:size:createdSize:logger:",
      name, std::int64_t{100}, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&createdSize)),
      objc::Value(VXObjCLoggerAdapter::make(logger)));
  ASSERT_NE(start, 0u);
  EXPECT_EQ(createdSize, 100);
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(&VXSharedMemory::runtimeClass()), "getWithFilename:size:logger:",
                                      uniqueName(), std::int64_t{1}, objc::Value()),
            0u);
  // The segment was created through VXObjCSharedMemory and is released through VXSharedMemory,
  // which works because both use the same table of mappings.
  EXPECT_TRUE(objc::send<bool>(objc::Value(&VXSharedMemory::runtimeClass()), "unmapAndUnlinkData:size:filename:logger:",
                               start, std::int64_t{100}, name, objc::Value(logger)));
  // The one entry comes from the creation. The failed open was given a nil logger, and a
  // successful unmap and unlink logs nothing.
  EXPECT_EQ(logger->entries().size(), 1u);
}

}  // namespace
