/*
 * Exercises the attribute members of VXFileManager on real files and checks the outcome with lstat
 * and getxattr, so that a getter and a setter sharing one mistake cannot confirm each other. Each
 * test works in the fixture's own temporary folder but uses the one default manager. The last test
 * repeats some of the calls by selector, where failures arrive in an error argument instead of a
 * result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <fstream>

#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

class VXFileManagerAttributesTests : public ::testing::Test {
 protected:
  // Creates the file first and sets the mode with chmod afterwards, because the process umask
  // would otherwise mask the bits the test asks for.
  std::string file(const std::string& name, mode_t mode = 0644) const {
    const auto path = (folder_ / name).string();
    std::ofstream(path) << "contents";
    ::chmod(path.c_str(), mode);
    return path;
  }
  // lstat reports on a link itself, and the mask drops the file-type bits so that results compare
  // directly with literals such as 0755.
  static mode_t modeOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
  }
  // getxattr returns a length and adds no terminator, so the string is built from that length. A
  // negative result, such as for an absent attribute, reads as "none".
  static std::string progressOf(const std::string& path) {
    char bytes[64] = {};
    const ssize_t length = ::getxattr(path.c_str(), "user.com.apple.progress.fractionCompleted", bytes, sizeof bytes);
    return length < 0 ? "none" : std::string(bytes, static_cast<std::size_t>(length));
  }

  TemporaryFolder folder_;
  const VXFileManager& files_ = *VXFileManager::defaultManager();
};

TEST_F(VXFileManagerAttributesTests, PermissionsReadAsOctalText) {
  EXPECT_EQ(files_.posixPermissionsForItemAtPath(file("a", 0644)), "644");
  EXPECT_EQ(files_.posixPermissionsForItemAtPath(file("b", 04755)), "4755");
  EXPECT_EQ(files_.posixPermissionsForItemAtPath(file("c", 07)), "007");
  const auto missing = files_.posixPermissionsForItemAtPath((folder_ / "missing").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->domain(), ns::CocoaErrorDomain);
}

TEST_F(VXFileManagerAttributesTests, OnlyPermissionDigitsAreApplied) {
  const std::string path = file("a", 0600);
  ASSERT_TRUE(files_.setPosixPermissionsForItemAtPath("755", path));
  EXPECT_EQ(modeOf(path), 0755);
  // Most of these fail the digit check, but "77777" and "10000" consist of octal digits and are
  // refused for their value. The mode set before the loop must survive each refusal.
  for (const std::string refused : {"", "9", "rwx", "-1", "+7", "77777", "10000", " 644", "644 "}) {
    const auto set = files_.setPosixPermissionsForItemAtPath(refused, path);
    ASSERT_FALSE(set) << refused;
    EXPECT_EQ(set.error()->localizedDescription(), "Failed to convert permission to Base 8");
    EXPECT_EQ(modeOf(path), 0755) << refused;
  }
  EXPECT_TRUE(files_.setPosixPermissionsForItemAtPath("7777", path));
  EXPECT_EQ(modeOf(path), 07777);
}

TEST_F(VXFileManagerAttributesTests, TheAttributeSetDescribesTheItemItself) {
  const std::string path = file("a");
  // Stored as "user.colour" but looked up below as "colour": the dictionary's names leave the
  // prefix off.
  ASSERT_EQ(::setxattr(path.c_str(), "user.colour", "red", 3, 0), 0);
  std::filesystem::create_symlink(path, folder_ / "link");
  const auto attributes = files_.attributesOfItemAtPath(path);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(*attributes->at(ns::FileTypeKey).string(), ns::FileTypeRegular);
  EXPECT_EQ(attributes->at(ns::FileSizeKey).uint64Value(), 8u);
  EXPECT_EQ(attributes->at(ns::FileOwnerAccountIDKey).uint64Value(), ::getuid());
  // A symbolic link adds no hard link, so the count stays at one although "link" points to the
  // file.
  EXPECT_EQ(attributes->at(ns::FileReferenceCountKey).uint64Value(), 1u);
  EXPECT_TRUE(attributes->contains(ns::FileOwnerAccountNameKey));
  const auto* extended = attributes->at(ns::FileExtendedAttributesKey).dictionary();
  ASSERT_NE(extended, nullptr);
  EXPECT_EQ(extended->at("colour").data()->size(), 3u);
  // Asking about the link's path must describe the link and not the file it leads to.
  const auto link = files_.attributesOfItemAtPath((folder_ / "link").string());
  EXPECT_EQ(*link->at(ns::FileTypeKey).string(), ns::FileTypeSymbolicLink);
  EXPECT_EQ(files_.ownerNameOfItemAtPath(path), *attributes->at(ns::FileOwnerAccountNameKey).string());
  EXPECT_EQ(files_.ownerNameOfItemAtPath((folder_ / "missing").string()), std::nullopt);
  EXPECT_EQ(files_.groupNameOfItemAtPath((folder_ / "missing").string()), std::nullopt);
  EXPECT_FALSE(files_.setOwnerNameForItemAtPath("no-such-user-corvix", path));
  ASSERT_TRUE(files_.ownerNameOfItemAtPath(path));
  // Giving a file the owner it already has needs no special privilege, so this succeeds for an
  // ordinary user too.
  EXPECT_TRUE(files_.setOwnerNameForItemAtPath(*files_.ownerNameOfItemAtPath(path), path));
}

TEST_F(VXFileManagerAttributesTests, TheModificationDateChangesAloneAndTheCreationDateCannot) {
  const std::string path = file("a", 0640);
  const ns::Date past(600'000'000.25);
  ASSERT_TRUE(files_.setModificationDateOfItemAtPath(past, path));
  // The tolerance leaves room for rounding between the date's floating-point seconds and the
  // file's timestamp.
  EXPECT_NEAR(files_.modificationDateOfItemAtPath(path)->timeIntervalSinceReferenceDate(), 600'000'000.25, 1e-3);
  EXPECT_EQ(modeOf(path), 0640);
  EXPECT_EQ(TemporaryFolder::contents(path), "contents");

  EXPECT_EQ(files_.creationDateOfItemAtPath((folder_ / "missing").string()), std::nullopt);
  const auto refused = files_.setCreationDateOfItemAtPath(past, path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error()->domain(), ns::CocoaErrorDomain);
  // A dictionary holding a creation date applies nothing of it.
  EXPECT_FALSE(files_.setAttributesOfItemAtPath({{ns::FileCreationDateKey, past}, {ns::FilePosixPermissionsKey, 0600}}, path));
  EXPECT_EQ(modeOf(path), 0640);
  // The creation date is optional, so this part runs only where one is reported. Writing the same
  // date back changes nothing and is accepted, unlike the different date above.
  if (const auto created = files_.creationDateOfItemAtPath(path)) {
    EXPECT_TRUE(files_.setCreationDateOfItemAtPath(*created, path));
  }
}

TEST_F(VXFileManagerAttributesTests, ProgressIsTheFractionAsTextAndNothingElseChanges) {
  const std::string path = file("a", 0640);
  ASSERT_TRUE(files_.setModificationDateOfItemAtPath(ns::Date(600'000'000), path));
  const struct {
    double fraction;
    std::string text;
  } cases[] = {{0.5, "0.5"}, {0.33333, "0.333"}, {0, "0"}, {1.0, "1"}, {0.25, "0.25"}, {0.0005, "0"}};
  // One path serves each case in turn, so every write also has to replace the previous value
  // completely: "0" must not keep the tail of "0.25".
  for (const auto& c : cases) {
    ASSERT_TRUE(files_.setProgressForItemAtPath(c.fraction, path)) << c.fraction;
    EXPECT_EQ(progressOf(path), c.text) << c.fraction;
  }
  // Writing an extended attribute leaves the modification time alone, so the date set before the
  // loop must still be exact.
  EXPECT_EQ(files_.modificationDateOfItemAtPath(path)->timeIntervalSinceReferenceDate(), 600'000'000);
  EXPECT_EQ(modeOf(path), 0640);
  const auto missing = files_.setProgressForItemAtPath(0.5, (folder_ / "missing").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->domain(), ns::CocoaErrorDomain);
}

TEST_F(VXFileManagerAttributesTests, TheRuntimeReadsAndWritesAttributes) {
  const std::string path = file("a", 0644);
  const objc::Value manager(VXFileManager::defaultManager());
  ns::ErrorRef error;
  EXPECT_EQ(objc::sendWithError<std::string>(manager, "posixPermissionsForItemAtPath:error:", error, path), "644");
  EXPECT_TRUE(objc::sendWithError<bool>(manager, "setPosixPermissions:forItemAtPath:error:", error, "600", path));
  EXPECT_FALSE(objc::sendWithError<bool>(manager, "setPosixPermissions:forItemAtPath:error:", error, "rwx", path));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "Failed to convert permission to Base 8");
  EXPECT_TRUE(objc::send(manager, "creationDateOfItemAtPath:", (folder_ / "missing").string()).isNil());
  EXPECT_TRUE(objc::sendWithError<bool>(manager, "setProgress:forItemAtPath:error:", error, 0.5, path));
  EXPECT_EQ(progressOf(path), "0.5");
}

}  // namespace
