#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace {

class VXFileManagerTests : public ::testing::Test {
 protected:
  ScopedEnvironmentVariable home_{"HOME", "/home/tester"};
  ScopedEnvironmentVariable data_{"XDG_DATA_HOME", nullptr};
};

TEST_F(VXFileManagerTests, TheSharedFileManagerHandsOutItsFoldersAndThePlatformManager) {
  const objc::Value cls(&objc::requireClass("VXFileManager"));
  const auto shared = objc::send(cls, "default");
  EXPECT_TRUE(identical(shared, objc::Value(VXFileManager::defaultManager())));
  EXPECT_TRUE(identical(objc::send(shared, "systemFileManager"), objc::Value(ns::FileManager::defaultManager())));
  const auto directories = objc::send(shared, "systemDirectories");
  EXPECT_TRUE(identical(directories, objc::Value(VXFileManagerSystemDirectories::shared())));
  EXPECT_EQ(objc::send<std::string>(directories, "userApplicationSupportPathForApplicationNamed:", "X"),
            "/home/tester/.local/share/X");
  EXPECT_EQ(objc::send<std::string>(directories, "systemApplicationSupportPath"), "/usr/local/share");
  EXPECT_FALSE(identical(objc::send(objc::send(cls, "new"), "systemDirectories"), directories));
}

}  // namespace
