#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

#include <gtest/gtest.h>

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

}  // namespace
