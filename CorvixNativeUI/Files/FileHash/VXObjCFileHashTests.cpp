/*
 * Checks the file digests against the openssl tool, against a fixed value and through a context
 * written for the test. Each test makes its files in a temporary folder, with sizes chosen around
 * the 4096-byte chunk where that matters. One test runs the digest in a child process under a
 * memory cap, and another passes paths that are not regular files. The last goes through the
 * class's selectors, where a missing digest arrives as nil.
 */
#include "CorvixNativeUI/Files/FileHash/VXObjCFileHash.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/Foundation/ChildProcess.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// The digest the openssl tool gives for the file, as lower-case hexadecimal.
std::string opensslDigest(const std::string& algorithm, const std::string& path) {
  // With -r the tool prints the digest first, then a space and the file name, so the text before
  // the first space is the digest.
  const auto run = ns::runChildProcess({"openssl", "dgst", "-" + algorithm, "-r", path});
  if (!run || run->exitStatus != 0) return "";
  return run->standardOutput.substr(0, run->standardOutput.find(' '));
}

TEST(VXObjCFileHashTests, DigestsEqualTheToolsAtChunkBoundaries) {
  TemporaryFolder folder;
  // No bytes at all, one full chunk, one chunk and a single byte, and 12293 bytes, which are three
  // full chunks and 5 bytes.
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}, std::size_t{4097}, std::size_t{3 * 4096 + 5}}) {
    const auto path = (folder / ("f" + std::to_string(size))).string();
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    std::ofstream(path, std::ios::binary) << bytes;
    const auto md5 = VXObjCFileHash::md5HashOfFileAtPath(path);
    const auto sha1 = VXObjCFileHash::sha1HashOfFileAtPath(path);
    const auto sha512 = VXObjCFileHash::sha512HashOfFileAtPath(path);
    ASSERT_TRUE(md5 && sha1 && sha512) << size;
    EXPECT_EQ(*md5, opensslDigest("md5", path)) << size;
    EXPECT_EQ(*sha1, opensslDigest("sha1", path)) << size;
    EXPECT_EQ(*sha512, opensslDigest("sha512", path)) << size;
    EXPECT_EQ(md5->size(), 32u);
    EXPECT_EQ(sha1->size(), 40u);
    EXPECT_EQ(sha512->size(), 128u);
    EXPECT_EQ(sha512->find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST(VXObjCFileHashTests, AFileLargerThanTheMemoryLeftIsStreamed) {
  TemporaryFolder folder;
  const auto path = (folder / "sparse").string();
  constexpr off_t size = off_t{256} << 20;
  std::ofstream(path).close();
  // Extending by truncate leaves a hole that reads as zeros, so 256 MiB of input needs hardly any
  // disk space.
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
  // Worked out before the child is capped, so the tool itself runs without the limit.
  const std::string expected = opensslDigest("md5", path);
  ASSERT_EQ(expected.size(), 32u);
  // The child may grow by far less than the file's size.
  const int status = runInChild([&] {
    long pages = 0;
    // Codes 2 and 3 mark a failed setup, to keep it apart from a wrong digest, which gives 1.
    if (std::ifstream statm("/proc/self/statm"); !(statm >> pages)) return 2;
    // The first number in statm is the address space in pages; the cap is that size plus 32 MiB,
    // an eighth of the file.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{32} << 20);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) return 3;
    return VXObjCFileHash::md5HashOfFileAtPath(path) == expected ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST(VXObjCFileHashTests, WhatCannotBeReadAsAFileHasNoDigest) {
  TemporaryFolder folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  std::ofstream(folder / "file") << "x";
  // The folder can be opened but is not a regular file, the FIFO has no writer to wait for, and
  // the name with a NUL would reach the existing file if it were cut short there.
  for (const std::string& path : {(folder / "missing").string(), folder.path().string(), (folder / "fifo").string(),
                                  std::string("/dev/zero"), (folder / "file").string() + std::string(1, '\0'), std::string()}) {
    EXPECT_EQ(VXObjCFileHash::md5HashOfFileAtPath(path), std::nullopt) << path;
    EXPECT_EQ(VXObjCFileHash::sha512HashOfFileAtPath(path), std::nullopt) << path;
  }
}

TEST(VXObjCFileHashTests, AContextOfItsOwnIsFedEveryChunk) {
  TemporaryFolder folder;
  std::ofstream(folder / "file") << std::string(10'000, 'a');
  struct Counting {
    std::uint64_t bytes = 0;
    int chunks = 0;
  } state;
  const _VXObjCFileHashComputationContext context{
      [](void* s) { *static_cast<Counting*>(s) = {}; },
      [](void* s, const std::uint8_t*, std::uint32_t length) {
        static_cast<Counting*>(s)->bytes += length;
        ++static_cast<Counting*>(s)->chunks;
      },
      [](std::uint8_t* out, void* s) { out[0] = static_cast<std::uint8_t>(static_cast<Counting*>(s)->chunks); },
      1, &state};
  // The 10,000 bytes are read as 4096, 4096 and 1808: three chunks, and the single digest byte 3
  // prints as 03.
  EXPECT_EQ(VXObjCFileHash::hashOfFileAtPath((folder / "file").string(), context), "03");
  EXPECT_EQ(state.bytes, 10'000u);
}

TEST(VXObjCFileHashTests, ClassSelectorsAnswerNilForNoDigest) {
  TemporaryFolder folder;
  std::ofstream(folder / "file") << "abc";
  const objc::Value cls(&objc::requireClass("VXObjCFileHash"));
  EXPECT_EQ(objc::send<std::string>(cls, "sha1HashOfFileAtPath:", (folder / "file").string()),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_TRUE(objc::send(cls, "md5HashOfFileAtPath:", (folder / "missing").string()).isNil());
}

}  // namespace
