#include "Platform/Foundation/FileManager.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"

namespace ns {
namespace {

std::vector<std::string> applicationSupportPaths(std::uint64_t domains) {
  std::vector<std::string> paths;
  for (const auto& url : FileManager::defaultManager()->urls(SearchPathDirectory::applicationSupport, domains))
    paths.push_back(url->path());
  return paths;
}

TEST(FileManagerTests, ApplicationSupportFollowsTheXDGDataFolders) {
  const ScopedEnvironmentVariable home("HOME", "/home/someone");
  {
    const ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(applicationSupportPaths(UserDomainMask | SystemDomainMask),
              (std::vector<std::string>{"/data/home", "/usr/local/share"}));
  }
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    const ScopedEnvironmentVariable data("XDG_DATA_HOME", unusable);
    EXPECT_EQ(applicationSupportPaths(UserDomainMask), (std::vector<std::string>{"/home/someone/.local/share"}));
  }
  EXPECT_EQ(applicationSupportPaths(SystemDomainMask), (std::vector<std::string>{"/usr/local/share"}));
  EXPECT_TRUE(applicationSupportPaths(0).empty());
  EXPECT_TRUE(FileManager::defaultManager()->urls(static_cast<SearchPathDirectory>(9), UserDomainMask).empty());
}

TEST(FileManagerTests, TheSharedManagerAnswersExistenceBySelector) {
  const auto manager = objc::send(&objc::requireClass("NSFileManager"), "defaultManager");
  EXPECT_TRUE(identical(manager, objc::Value(FileManager::defaultManager())));
  EXPECT_TRUE(objc::send<bool>(manager, "fileExistsAtPath:", std::filesystem::temp_directory_path().string()));
  EXPECT_FALSE(objc::send<bool>(manager, "fileExistsAtPath:", "/nonexistent/corvix"));
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/home");
  const auto urls = objc::send<std::vector<objc::Ref<URL>>>(manager, "URLsForDirectory:inDomains:", 14, 1);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]->absoluteString(), "file:///data/home");
}

}  // namespace
}  // namespace ns
