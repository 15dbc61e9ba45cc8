/*
 * Checks the joining of path components and the order and trailing slashes of file and folder
 * URLs.
 */
#include "CorvixNativeUI/Core/Extensions/PathListAdditions.h"

#include <gtest/gtest.h>

namespace {

TEST(PathListAdditionsTests, ComponentsJoinWithOneSeparator) {
  EXPECT_EQ(vx_joinedToPath({}), "");
  EXPECT_EQ(vx_joinedToPath({"/", "usr", "bin"}), "/usr/bin");
  EXPECT_EQ(vx_joinedToPath({"usr/", "bin"}), "usr/bin");
  EXPECT_EQ(vx_joinedToPath({"a"}), "a");
}

TEST(PathListAdditionsTests, FileAndFolderURLsKeepTheOrder) {
  // This folder has to exist, because vx_fileURLs finds out from the disk that it is one.
  const auto folder = std::filesystem::temp_directory_path();
  const auto files = vx_fileURLs({folder.string(), "/no/such/file"});
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0]->absoluteString().ends_with("/"));  // an existing folder
  EXPECT_EQ(files[1]->absoluteString(), "file:///no/such/file");
  // The path that got no slash above gets one here, since the caller's word alone makes it a
  // folder.
  const auto folders = vx_directoryURLs({"/no/such/file"});
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0]->absoluteString(), "file:///no/such/file/");
}

}  // namespace
