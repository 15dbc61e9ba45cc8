/*
 * Runs real folder listings through VXFileManager to pin down what each option set includes. The
 * fixture builds a small tree with hidden items, a package and a symbolic link back to its own
 * root, and list returns sorted relative paths so that results compare as plain vectors. The tests
 * cover shared and fresh option objects, the mask values, the extension filter and the errors for
 * a bad path or missing options.
 */
#include "CorvixNativeUI/Files/FileManager/VXDirectoryEnumerationOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using O = VXDirectoryEnumerationOptions;

// a.txt, b.TXT, notes.md, .hidden.txt, sub/c.txt, .secret/d.txt, Tool.app/inner.txt, loop -> .
class VXDirectoryListingTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders come first because std::ofstream does not create missing ones.
    for (const char* dir : {"sub", ".secret", "Tool.app"}) std::filesystem::create_directory(folder_.path() / dir);
    for (const char* file : {"a.txt", "b.TXT", "notes.md", ".hidden.txt", "sub/c.txt", ".secret/d.txt", "Tool.app/inner.txt"})
      std::ofstream(folder_.path() / file) << "x";
    // A deep listing that followed this link would meet the same tree again; the expected lists
    // show it as a single item.
    std::filesystem::create_directory_symlink(folder_.path(), folder_.path() / "loop");
  }
  // The listing's paths relative to the folder, sorted.
  std::vector<std::string> list(const objc::Ref<O>& options) const {
    auto paths = VXFileManager::defaultManager()->pathsOfItemsAtPath(folder_.path().string(), options);
    EXPECT_TRUE(paths.has_value());
    std::vector<std::string> relative;
    // A failed listing counts as empty here, so the helper can go on after the failed expectation
    // without reading an absent value.
    for (const auto& path : paths.value_or(std::vector<std::string>{}))
      relative.push_back(std::filesystem::path(path).lexically_relative(folder_.path()).string());
    // The sort is by byte, which puts a leading dot before capitals and capitals before small
    // letters.
    std::ranges::sort(relative);
    return relative;
  }
  TemporaryFolder folder_;
};

TEST_F(VXDirectoryListingTests, TheReadyMadeOptionsAndTheirPlatformSums) {
  EXPECT_EQ(O::filesOnlyShallowOptions()->platformOptions(), 7u);
  EXPECT_EQ(O::filesOnlyDeepOptions()->platformOptions(), 6u);
  // Equality here means the same object: the shared set is one, while each filtered call below
  // makes another.
  EXPECT_EQ(O::filesOnlyShallowOptions(), O::filesOnlyShallowOptions());
  EXPECT_NE(O::filesOnlyDeepOptionsFilteredByExtension("txt"), O::filesOnlyDeepOptionsFilteredByExtension("txt"));
  const objc::Value cls(objc::getClass("VXDirectoryEnumerationOptions"));
  const auto made = objc::send<objc::Ref<O>>(
      cls, "initFilteredByExtension:includeSubdirectoryDescendants:includeDirectories:includeHiddenFiles:includePackageDescendants:",
      objc::Value(), true, false, false, true);
  // Subfolders and packages are included, so only the bit for hidden files, 4, is left.
  EXPECT_EQ(made->platformOptions(), 4u);
  EXPECT_DEATH(objc::send(cls, "init"), "");
}

TEST_F(VXDirectoryListingTests, ListsWhatTheOptionsInclude) {
  using V = std::vector<std::string>;
  // The link loop is listed as a file although it points at a folder; sub and Tool.app are left
  // out as folders.
  EXPECT_EQ(list(O::filesOnlyShallowOptions()), (V{"a.txt", "b.TXT", "loop", "notes.md"}));
  EXPECT_EQ(list(O::filesAndDirectoriesShallowOptions()), (V{"Tool.app", "a.txt", "b.TXT", "loop", "notes.md", "sub"}));
  EXPECT_EQ(list(O::filesOnlyDeepOptions()), (V{"a.txt", "b.TXT", "loop", "notes.md", "sub/c.txt"}));
  EXPECT_EQ(list(O::make(std::nullopt, true, false, true, true)),
            (V{".hidden.txt", ".secret/d.txt", "Tool.app/inner.txt", "a.txt", "b.TXT", "loop", "notes.md", "sub/c.txt"}));
}

TEST_F(VXDirectoryListingTests, TheExtensionFilterKeepsWhatEndsWithIt) {
  using V = std::vector<std::string>;
  struct Case {
    std::optional<std::string> filter;
    V listed;
  };
  // Case is ignored in the file name but not in the filter: txt finds b.TXT, while TXT finds
  // nothing. The filter xt matches because only the ending is compared, and a lone dot or blank
  // text filters nothing out.
  for (const auto& c : std::vector<Case>{{"txt", {"a.txt", "b.TXT"}},
                                         {".txt", {"a.txt", "b.TXT"}},
                                         {"xt", {"a.txt", "b.TXT"}},
                                         {"TXT", {}},
                                         {".", {"a.txt", "b.TXT", "loop", "notes.md"}},
                                         {" \t", {"a.txt", "b.TXT", "loop", "notes.md"}},
                                         {std::nullopt, {"a.txt", "b.TXT", "loop", "notes.md"}}})
    EXPECT_EQ(list(O::filesOnlyShallowOptionsFilteredByExtension(c.filter)), c.listed) << c.filter.value_or("(none)");
}

TEST_F(VXDirectoryListingTests, AMissingFolderOrAFileIsAnErrorQuotingThePathAsPassed) {
  const auto& manager = VXFileManager::defaultManager();
  const std::string file = (folder_.path() / "a.txt").string();
  // A file in place of a folder gets the same message as a path that is absent or empty.
  for (const std::string& path : {file, std::string(""), (folder_.path() / "absent").string()}) {
    const auto listed = manager->pathsOfItemsAtPath(path, O::filesOnlyDeepOptions());
    ASSERT_FALSE(listed.has_value()) << path;
    EXPECT_EQ(listed.error()->localizedDescription(), "The specified path \"" + path + "\" does not exist.");
  }
  ns::ErrorRef error;
  // Nil options are refused with an error, not read as a default set.
  const auto none = objc::sendWithError(objc::Value(manager), "pathsOfItemsAtPath:options:error:", error,
                                        folder_.path().string(), objc::Value());
  EXPECT_TRUE(none.isNil());
  EXPECT_NE(error, nullptr);
}

}  // namespace
