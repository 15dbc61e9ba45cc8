/*
 * Checks the package format in memory first, then the bridge entry on real files. The format tests
 * encode a two-entry sample, parse it back, and damage copies of it or build packages by hand to
 * see them refused. The bridge tests give each case a fresh temporary folder, place a package, a
 * FIFO or an oversized file in it, and check the returned list or the errno value.
 */
#include "Embed/MonobjcBridge/MonobjcPackage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Embed/MonobjcBridge/MonobjcBridge.h"

namespace {

using monobjc::encodePackage;
using monobjc::PackageEntry;
using monobjc::parsePackage;

// The span borrows the string's storage, so pass a string that outlives the use of the span, not
// one that dies earlier.
std::span<const unsigned char> bytesOf(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::vector<unsigned char> samplePackage() {
  // The explicit length of 9 keeps the NUL inside the image (3 + 1 + 5 bytes); built from the bare
  // literal, the string would end after "dll".
  static const std::string exe = "MZ exe image", dll = std::string("dll\0image", 9);
  return *encodePackage({{"Corvix.exe", bytesOf(exe)}, {"Helper.dll", bytesOf(dll)}});
}

TEST(MonobjcPackageTests, EntriesRoundTripInOrder) {
  const auto package = samplePackage();
  const auto entries = parsePackage(package);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "Corvix.exe");
  EXPECT_EQ(std::string((*entries)[0].data.begin(), (*entries)[0].data.end()), "MZ exe image");
  EXPECT_EQ((*entries)[1].name, "Helper.dll");
  EXPECT_EQ((*entries)[1].data.size(), 9u);

  const auto empty = encodePackage({});
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(parsePackage(*empty)->size(), 0u);
}

TEST(MonobjcPackageTests, MalformedPackagesAreRejected) {
  const auto good = samplePackage();
  // Writes a one-entry package by hand, because encodePackage would refuse the bad names under
  // test. The four zero bytes at the end are a data length of 0.
  auto withName = [](const std::string& name) {
    std::vector<unsigned char> bytes(monobjc::kPackageMagic.begin(), monobjc::kPackageMagic.end());
    for (const uint32_t value : {1u, static_cast<uint32_t>(name.size())})
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
  };
  // Cases 1 and 4 start as intact copies and are spoiled by index below, so reordering this table
  // means changing those indexes. Ten bytes for the truncated count are the 8-byte magic and half
  // of the 4-byte count.
  std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
      {"empty file", {}},
      {"wrong magic", std::vector<unsigned char>(good.begin(), good.end())},
      {"truncated data", std::vector<unsigned char>(good.begin(), good.end() - 1)},
      {"truncated count", std::vector<unsigned char>(good.begin(), good.begin() + 10)},
      {"trailing bytes", good},
      {"name with a slash", withName("../Corvix.exe")},
      {"empty name", withName("")},
      {"name with a NUL", withName(std::string("a\0b", 3))},
      {"the parent folder", withName("..")},
      {"the package folder", withName(".")},
  };
  cases[1].second[0] = 'X';
  cases[4].second.push_back(0);
  // Shows that the hand-built layout itself parses, so the refusals in the table come from the
  // names.
  ASSERT_TRUE(parsePackage(withName("Valid.dll")).has_value());
  for (const auto& [label, bytes] : cases) EXPECT_FALSE(parsePackage(bytes).has_value()) << label;

  // A count larger than the entries present must not read past the end.
  auto overCounted = good;
  // Changes the low byte of the count from 2 to 255; parsing then fails when it looks for a third
  // entry's name length.
  overCounted[monobjc::kPackageMagic.size()] = 0xFF;
  EXPECT_FALSE(parsePackage(overCounted).has_value());
}

TEST(MonobjcPackageTests, EncodingRefusesNamesTheReaderWouldReject) {
  const std::string image = "x";
  EXPECT_FALSE(encodePackage({{"A.dll", bytesOf(image)}, {"A.dll", bytesOf(image)}}).has_value());
  EXPECT_FALSE(encodePackage({{"dir/A.dll", bytesOf(image)}}).has_value());
  EXPECT_FALSE(encodePackage({{"", bytesOf(image)}}).has_value());
  EXPECT_FALSE(encodePackage({{"..", bytesOf(image)}}).has_value());
}

class BridgeTests : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "monobjc-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern holds
    // the real folder afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::vector<unsigned char>& bytes) const {
    const auto path = folder_ / "MonobjcPackage.dat";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::string fifo() const {
    const auto path = (folder_ / "fifo").string();
    // Nothing opens the other end, so a reader that waited for a writer would hang the test.
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  // A file of the size whose pages are never written, so it takes no space.
  std::string sparse(std::int64_t size) const {
    const auto path = (folder_ / "huge.dat").string();
    std::ofstream(path).put('x');
    EXPECT_EQ(truncate(path.c_str(), size), 0);
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(BridgeTests, PackagedAssembliesComeBackAsATerminatedList) {
  const std::string path = write(samplePackage());
  int count = 0;
  const MonoBundledAssembly** assemblies = monobjc_get_packaged_assemblies(path.c_str(), &count);
  ASSERT_NE(assemblies, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(assemblies[0]->name, "Corvix.exe");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(assemblies[0]->data), assemblies[0]->size), "MZ exe image");
  EXPECT_STREQ(assemblies[1]->name, "Helper.dll");
  EXPECT_EQ(assemblies[1]->size, 9u);
  EXPECT_EQ(assemblies[2], nullptr);
}

TEST_F(BridgeTests, UnreadablePackagesGiveNothingWithTheReason) {
  struct Case {
    std::string label;
    std::string path;
    int error;
  };
  // The sparse file claims 64 GiB against a package limit of 1 GiB, so it must be refused by its
  // size.
  const std::vector<Case> cases = {
      {"missing file", (folder_ / "absent.dat").string(), ENOENT},
      {"folder", folder_.string(), EISDIR},
      {"not a package", write({'j', 'u', 'n', 'k'}), ENOEXEC},
      {"FIFO without a writer", fifo(), ENOEXEC},
      {"larger than any package", sparse(std::int64_t{64} << 30), EFBIG},
  };
  for (const auto& test : cases) {
    // The -1 shows that a failed call leaves count alone, and clearing errno keeps an earlier
    // case's value from passing for this one.
    int count = -1;
    errno = 0;
    EXPECT_EQ(monobjc_get_packaged_assemblies(test.path.c_str(), &count), nullptr) << test.label;
    EXPECT_EQ(errno, test.error) << test.label;
    EXPECT_EQ(count, -1) << test.label;
  }
}

}  // namespace
