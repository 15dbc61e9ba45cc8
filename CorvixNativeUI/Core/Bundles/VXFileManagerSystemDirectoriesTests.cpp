#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace {

class VXFileManagerSystemDirectoriesTests : public ::testing::Test {
 protected:
  ScopedEnvironmentVariable home_{"HOME", "/home/tester"};
  ScopedEnvironmentVariable data_{"XDG_DATA_HOME", nullptr};
};

TEST_F(VXFileManagerSystemDirectoriesTests, ApplicationSupportFoldersFollowXDG) {
  const auto directories = VXFileManagerSystemDirectories::make();
  EXPECT_EQ(directories->userApplicationSupportPath(), "/home/tester/.local/share");
  EXPECT_EQ(directories->systemApplicationSupportPath(), "/usr/local/share");
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed("Corvix"), "/home/tester/.local/share/Corvix");
  EXPECT_EQ(directories->systemApplicationSupportPathForApplicationNamed("Corvix"), "/usr/local/share/Corvix");
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed(""), "/home/tester/.local/share");
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/");
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed("Corvix"), "/data/Corvix");
}

// A subclass's base folder is used by the joining operations.
class RootedDirectories final : public VXFileManagerSystemDirectories {
 public:
  std::string userApplicationSupportPath() const override { return "/"; }
  std::string systemApplicationSupportPath() const override { return ""; }
};

TEST_F(VXFileManagerSystemDirectoriesTests, JoiningReadsTheBaseFolderThroughTheProperty) {
  const RootedDirectories directories;
  EXPECT_EQ(directories.userApplicationSupportPathForApplicationNamed("App"), "/App");
  EXPECT_EQ(directories.systemApplicationSupportPathForApplicationNamed("App"), "App");
}

TEST_F(VXFileManagerSystemDirectoriesTests, TheSharedFileManagerHandsOutItsFoldersAndThePlatformManager) {
  const objc::Value cls(&objc::requireClass("VXFileManager"));
  const auto shared = objc::send(cls, "default");
  EXPECT_TRUE(identical(shared, objc::Value(VXFileManager::defaultManager())));
  EXPECT_TRUE(identical(objc::send(shared, "systemFileManager"), objc::Value(ns::FileManager::defaultManager())));
  const auto directories = objc::send(shared, "systemDirectories");
  EXPECT_TRUE(identical(directories, objc::send(shared, "systemDirectories")));
  EXPECT_EQ(objc::send<std::string>(directories, "userApplicationSupportPathForApplicationNamed:", "X"),
            "/home/tester/.local/share/X");
  EXPECT_EQ(objc::send<std::string>(directories, "systemApplicationSupportPath"), "/usr/local/share");
  EXPECT_FALSE(identical(objc::send(objc::send(cls, "new"), "systemDirectories"), directories));
}

}  // namespace
