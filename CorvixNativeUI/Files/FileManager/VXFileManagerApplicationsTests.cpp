/*
 * Checks the application lookups against a small desktop built in a temporary folder, and the role
 * masks through message sends. The fixture points the environment at that folder, then writes a
 * MIME type, two applications and a default, so the expected answers are known. The lookup tests
 * ask by path and by extension, and count probe files before and after to show that none stay
 * behind. The role test needs no desktop and stands outside the fixture.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// A desktop of its own: a MIME type for "*.corvixtest", an application for it made its default.
// GLib reads the XDG folders once per process, so they are set before its first use; where this
// process used GLib already (the whole binary in one run, not under CTest) the tests skip.
class VXFileManagerApplicationsTests : public ::testing::Test {
 protected:
  // The environment comes first, then the check that GLib took it, then the files, which must be
  // in place before a test makes its first lookup.
  void SetUp() override {
    const auto data = folder_ / "data";
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (folder_ / "system").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    // This call makes GLib settle its data folder. A different answer means the settings came too
    // late, and the test would see the real desktop's applications.
    if (std::string(g_get_user_data_dir()) != data.string()) GTEST_SKIP() << "GLib read the XDG folders earlier in this process";
    write(data / "mime/packages/corvix-test.xml", R"(<?xml version="1.0"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-corvix-test"><comment>Corvix test</comment><glob pattern="*.corvixtest"/></mime-type>
</mime-info>
)");
    // Compiles the XML above into the database that maps "*.corvixtest" to its type. The quotes
    // keep a path with spaces in one piece for the shell.
    ASSERT_EQ(std::system(("update-mime-database '" + (data / "mime").string() + "' >/dev/null 2>&1").c_str()), 0);
    write(data / "applications/corvix-test-viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=application/x-corvix-test;\n");
    write(data / "applications/corvix-test-editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\nMimeType=application/x-corvix-test;\n");
    // What the desktop's update-desktop-database writes: GIO takes the types of applications from it.
    write(data / "applications/mimeinfo.cache",
          "[MIME Cache]\napplication/x-corvix-test=corvix-test-viewer.desktop;corvix-test-editor.desktop;\n");
    // Both applications claim the type; this entry makes the viewer the default.
    write(folder_ / "config/mimeapps.list", "[Default Applications]\napplication/x-corvix-test=corvix-test-viewer.desktop\n");
    viewer_ = (data / "applications/corvix-test-viewer.desktop").string();
  }
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Counts probe files in both places where one can be made. The temporary folder is shared and
  // may hold some already, so a count means something only beside an earlier one.
  std::size_t probes() const {
    std::size_t count = 0;
    for (const auto& root : {folder_ / "cache", std::filesystem::temp_directory_path()}) {
      std::error_code error;
      // The error code replaces exceptions: a root that does not exist yet, such as the cache
      // folder before its first use, adds nothing, and an error ends the walk of that root.
      for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("tempfileforevaluatingappsthatcanopenit")) ++count;
    }
    return count;
  }

  TemporaryFolder folder_;
  std::string viewer_;
  const VXFileManager& files_ = *VXFileManager::defaultManager();
  const objc::Ref<VXLaunchServicesRoles>& all_ = VXLaunchServicesRoles::all();
};

TEST_F(VXFileManagerApplicationsTests, TheDesktopsDefaultAndAllApplicationsAnswer) {
  // The file can stay empty because the glob matches its name.
  const auto document = (folder_ / "report.corvixtest").string();
  write(document, "");
  EXPECT_EQ(files_.pathOfDefaultApplicationThatCanOpenFileAtPath(document, all_), viewer_);
  const auto all = files_.pathsOfApplicationsThatCanOpenFileAtPath(document, VXLaunchServicesRoles::viewer());
  ASSERT_TRUE(all);
  // Membership and size are checked, not order, so the test does not depend on how the list is
  // sorted.
  EXPECT_NE(std::ranges::find(*all, viewer_), all->end());
  EXPECT_EQ(all->size(), 2u);

  // This file is never created, and no application is registered for its extension.
  const auto none = files_.pathOfDefaultApplicationThatCanOpenFileAtPath((folder_ / "x.nothing-opens-this").string(), all_);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error()->localizedDescription(), "Failed to get URL of default application");
  EXPECT_EQ(files_.pathOfDefaultApplicationThatCanOpenFileAtPath("", all_).error()->localizedDescription(), "File path is empty");
  EXPECT_EQ(files_.pathsOfApplicationsThatCanOpenFileAtPath("", all_).error()->localizedDescription(), "File path is empty");
  // The lowest bit above 32, one more than the largest mask allowed, 4294967295.
  EXPECT_FALSE(files_.pathOfDefaultApplicationThatCanOpenFileAtPath(document, VXLaunchServicesRoles::make(1ull << 32)));
}

TEST_F(VXFileManagerApplicationsTests, ExtensionsAreAskedOfAProbeThatIsRemovedAfterwards) {
  // Taken before the first lookup, so that probes left by something else do not count against this
  // test.
  const std::size_t before = probes();
  EXPECT_EQ(files_.pathOfDefaultApplicationThatCanOpenFileWithExtension("corvixtest", all_), viewer_);
  EXPECT_EQ(files_.pathOfDefaultApplicationThatCanOpenFileWithExtension(".corvixtest", all_), viewer_);
  EXPECT_EQ(files_.pathsOfApplicationsThatCanOpenFileWithExtension("corvixtest", all_)->size(), 2u);
  EXPECT_EQ(probes(), before);
  // The length 3 keeps the NUL and the "b"; without it the string would end after "a" and be a
  // valid extension.
  for (const std::string& refused : {std::string("x/../../victim"), std::string("a\0b", 3)}) {
    const auto answer = files_.pathOfDefaultApplicationThatCanOpenFileWithExtension(refused, all_);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error()->localizedDescription(), "Failed to save temporary file");
  }
  // Without a caches folder the probe goes to the temporary folder.
  write(folder_ / "not-a-folder", "");
  ::setenv("XDG_CACHE_HOME", (folder_ / "not-a-folder").c_str(), 1);
  EXPECT_EQ(files_.pathOfDefaultApplicationThatCanOpenFileWithExtension("corvixtest", all_), viewer_);
  EXPECT_EQ(probes(), before);
  ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);

  // An old probe of the fixed name is someone else's file: left alone.
  write(folder_ / "cache/tempfileforevaluatingappsthatcanopenit.corvixtest", "keep");
  // Succeeds beside the old file because the new probe's name also carries a UUID, so the two
  // cannot collide.
  EXPECT_TRUE(files_.pathOfDefaultApplicationThatCanOpenFileWithExtension("corvixtest", all_));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "cache/tempfileforevaluatingappsthatcanopenit.corvixtest"));
}

TEST(VXLaunchServicesRolesTests, MembersHaveTheirValuesAndSharedInstances) {
  const objc::Value cls(&objc::requireClass("VXLaunchServicesRoles"));
  // "none" is a bit of its own, 1, and not an empty mask.
  EXPECT_EQ(objc::send<std::uint64_t>(objc::send(cls, "none"), "rawValue"), 1u);
  EXPECT_EQ(objc::send<std::uint64_t>(objc::send(cls, "all"), "rawValue"), 4294967295u);
  // 6 is binary 110, two role bits joined in one mask.
  EXPECT_EQ(objc::send<std::uint64_t>(objc::send(cls, "viewerAndEditor"), "rawValue"), 6u);
  EXPECT_TRUE(identical(objc::send(cls, "viewer"), objc::send(cls, "viewer")));
  // The single role answers with one shared object, while the combination is a new object at each
  // send, so combinations have to be compared by raw value.
  EXPECT_FALSE(identical(objc::send(cls, "viewerAndEditor"), objc::send(cls, "viewerAndEditor")));
  EXPECT_EQ(objc::send<std::uint64_t>(objc::send(cls, "initWithRawValue:", std::uint64_t{12}), "rawValue"), 12u);
  // The death test runs the call in a child process, so the abort does not end this one. The text
  // is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "init"), "VXLaunchServicesRoles: init\\(\\) has not been implemented");
}

}  // namespace
