/*
 * Runs the environment and identity helpers against files and a "PATH" that the tests control. The
 * fixture gives each test two empty folders under a temporary root, and the tests place commands
 * or identity files there before calling the helpers directly or by selector. "PATH" is shared by
 * the whole process, so it is saved before a test and restored after it.
 */
#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "Platform/ObjC/Send.h"

namespace {

// Sets "PATH" for one test and puts the old value back.
class PathTests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) saved_ = path;
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("MachineAdditionsTests-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "first");
    std::filesystem::create_directories(root_ / "second");
  }
  void TearDown() override {
    if (saved_)
      setenv("PATH", saved_->c_str(), 1);
    else
      unsetenv("PATH");
    std::filesystem::remove_all(root_);
  }
  void makeFile(const std::filesystem::path& path, bool executable) {
    std::ofstream(path) << "#!/bin/sh\n";
    // A stream creates files without the execute bit, so the mode is set explicitly.
    chmod(path.c_str(), executable ? 0755 : 0644);
  }

  // Empty when "PATH" was not set, in which case the teardown unsets it again; an empty string
  // would be a different state.
  std::optional<std::string> saved_;
  std::filesystem::path root_;
};

TEST_F(PathTests, TheSearchPathSplitsWithoutEmptyPieces) {
  setenv("PATH", "/usr/bin::/bin:", 1);
  EXPECT_EQ(vx_environmentPath(), "/usr/bin::/bin:");
  EXPECT_EQ(vx_environmentPaths(), (std::vector<std::string>{"/usr/bin", "/bin"}));
  const objc::Value processInfo = objc::send(objc::getClass("NSProcessInfo"), "processInfo");
  EXPECT_EQ(objc::send<std::vector<std::string>>(processInfo, "vx_environmentPaths"), *vx_environmentPaths());
  EXPECT_EQ(objc::send<std::string>(processInfo, "vx_environmentPath"), "/usr/bin::/bin:");
  // Set but empty gives an empty list, while unset gives no list; the command search finds nothing
  // in either case.
  setenv("PATH", "", 1);
  EXPECT_EQ(vx_environmentPaths(), std::vector<std::string>{});
  EXPECT_EQ(vx_pathOfCommandInEnvironment("sh"), std::nullopt);
  unsetenv("PATH");
  EXPECT_EQ(vx_environmentPath(), std::nullopt);
  EXPECT_EQ(vx_environmentPaths(), std::nullopt);
  EXPECT_EQ(vx_pathOfCommandInEnvironment("sh"), std::nullopt);
}

TEST_F(PathTests, TheFirstExecutableFileInAnAbsoluteFolderWins) {
  makeFile(root_ / "first" / "tool", false);  // not executable: skipped
  makeFile(root_ / "second" / "tool", true);
  std::filesystem::create_directories(root_ / "first" / "folder");  // a folder is not a command
  makeFile(root_ / "second" / "folder", true);
  // "first" comes ahead of "second", so its unusable entries are met first and must be passed over
  // without ending the search.
  setenv("PATH", ("relative:" + (root_ / "first").string() + ":" + (root_ / "second").string()).c_str(), 1);
  EXPECT_EQ(vx_pathOfCommandInEnvironment("tool"), (root_ / "second" / "tool").string());
  EXPECT_EQ(vx_pathOfCommandInEnvironment("folder"), (root_ / "second" / "folder").string());
  // With two usable files of one name, the order of the folders decides.
  makeFile(root_ / "first" / "both", true);
  makeFile(root_ / "second" / "both", true);
  EXPECT_EQ(vx_pathOfCommandInEnvironment("both"), (root_ / "first" / "both").string());
  EXPECT_EQ(vx_pathOfCommandInEnvironment("missing"), std::nullopt);
}

TEST_F(PathTests, TheMachineUUIDComesFromTheFirstSourceThatHasOne) {
  const auto productUUID = root_ / "product_uuid", machineId = root_ / "machine-id", garbage = root_ / "garbage";
  std::ofstream(productUUID) << "4c4c4544-0042-3510-8052-b4c04f4e4d32\n";
  std::ofstream(machineId) << "0123456789abcdef0123456789abcdef\n";
  std::ofstream(garbage) << "not a uuid\n";
  EXPECT_EQ(vx_systemUUID({productUUID, machineId})->uuidString(), "4C4C4544-0042-3510-8052-B4C04F4E4D32");
  // Neither an absent file nor an unreadable value stops the search. The 32 plain digits of the
  // third source come back in upper case, grouped as 8-4-4-4-12.
  EXPECT_EQ(vx_systemUUID({root_ / "absent", garbage, machineId})->uuidString(), "01234567-89AB-CDEF-0123-456789ABCDEF");
  EXPECT_EQ(vx_systemUUID({root_ / "absent", garbage}), std::nullopt);
}

TEST(MachineAdditionsTests, GregorianCalendar) {
  EXPECT_EQ(vx_gregorian()->calendarIdentifier(), "gregorian");
  EXPECT_NE(vx_gregorian(), vx_gregorian());  // a new calendar at every call
  EXPECT_EQ(objc::send<std::string>(objc::send(objc::getClass("NSCalendar"), "vx_gregorianCalendar"), "calendarIdentifier"),
            "gregorian");
}

}  // namespace
