/*
 * Checks the path functions with tables of plain texts, then with a chosen home folder and with
 * real files. The table tests need nothing from the disk. The tests for links and URLs create
 * their entries in a temporary folder and compare against its canonical path.
 */
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using Components = std::vector<std::string>;

// Sends each path through six functions, so one row shows how they agree on where the last
// component and its extension begin. The rows include repeated and trailing slashes, the root, the
// empty text, hidden names and double dots.
TEST(StringPathAdditionsTests, ThePathTable) {
  struct Case {
    std::string_view path;
    std::string_view last, deletingLast, extension, deletingExtension;
    // Holds nullopt for "/" and "", which have no name that could take an extension.
    std::optional<std::string> appendingTiff;
    Components components;
  };
  const Case cases[] = {
      {"/tmp/scratch.tiff", "scratch.tiff", "/tmp", "tiff", "/tmp/scratch", "/tmp/scratch.tiff.tiff",
       {"/", "tmp", "scratch.tiff"}},
      {"/tmp/scratch", "scratch", "/tmp", "", "/tmp/scratch", "/tmp/scratch.tiff", {"/", "tmp", "scratch"}},
      {"/tmp/", "tmp", "/", "", "/tmp", "/tmp.tiff", {"/", "tmp", "/"}},
      {"/tmp/lock/", "lock", "/tmp", "", "/tmp/lock", "/tmp/lock.tiff", {"/", "tmp", "lock", "/"}},
      {"scratch///", "scratch", "", "", "scratch", "scratch.tiff", {"scratch", "/"}},
      {"/", "/", "/", "", "/", std::nullopt, {"/"}},
      {"", "", "", "", "", std::nullopt, {}},
      {"scratch.tiff", "scratch.tiff", "", "tiff", "scratch", "scratch.tiff.tiff", {"scratch.tiff"}},
      {".scratch.tiff", ".scratch.tiff", "", "tiff", ".scratch", ".scratch.tiff.tiff", {".scratch.tiff"}},
      {"/tmp/scratch..tiff", "scratch..tiff", "/tmp", "tiff", "/tmp/scratch.", "/tmp/scratch..tiff.tiff",
       {"/", "tmp", "scratch..tiff"}},
      {"/home/.bashrc", ".bashrc", "/home", "", "/home/.bashrc", "/home/.bashrc.tiff", {"/", "home", ".bashrc"}},
      {"a//b/./c.d/e", "e", "a/b/./c.d", "", "a/b/./c.d/e", "a/b/./c.d/e.tiff", {"a", "b", ".", "c.d", "e"}},
      {"//x", "x", "/", "", "/x", "/x.tiff", {"/", "x"}},
  };
  for (const auto& c : cases) {
    // The rows share the same checks, so the path is added to the failure message to tell which
    // row failed.
    SCOPED_TRACE(std::string(c.path));
    EXPECT_EQ(vx_lastPathComponent(c.path), c.last);
    EXPECT_EQ(vx_deletingLastPathComponent(c.path), c.deletingLast);
    EXPECT_EQ(vx_pathExtension(c.path), c.extension);
    EXPECT_EQ(vx_deletingPathExtension(c.path), c.deletingExtension);
    EXPECT_EQ(vx_appendingPathExtension(c.path, "tiff"), c.appendingTiff);
    EXPECT_EQ(vx_pathComponents(c.path), c.components);
  }
  // A slash in the extension would add a component instead of extending the last one.
  EXPECT_EQ(vx_appendingPathExtension("/tmp/a", "b/c"), std::nullopt);
}

// Slashes at the joint must collapse whichever side they come from: "/tmp//" and "//x/" give
// "/tmp/x". An empty side must leave the other one tidied, without a slash added.
TEST(StringPathAdditionsTests, AppendingAComponent) {
  struct Case {
    std::string_view path, component, expected;
  };
  const Case cases[] = {
      {"/tmp", "scratch.tiff", "/tmp/scratch.tiff"}, {"/tmp/", "scratch.tiff", "/tmp/scratch.tiff"},
      {"/", "scratch.tiff", "/scratch.tiff"},         {"", "scratch.tiff", "scratch.tiff"},
      {"/tmp//", "//x/", "/tmp/x"},                   {"a", "", "a"},
      {"a/", "", "a"},                                {"", "", ""},
      {"a", "b/c", "a/b/c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx_appendingPathComponent(c.path, c.component), c.expected) << c.path << " + " << c.component;
}

TEST(StringPathAdditionsTests, TildeExpansionAndAbbreviation) {
  // Fixes the home folder for the checks below, so they do not depend on the account that runs
  // them.
  const ScopedEnvironmentVariable home("HOME", "/home/tester");
  EXPECT_EQ(vx_expandingTildeInPath("~"), "/home/tester");
  EXPECT_EQ(vx_expandingTildeInPath("~/"), "/home/tester");
  EXPECT_EQ(vx_expandingTildeInPath("~/Documents/a.txt"), "/home/tester/Documents/a.txt");
  // A named user is looked up in the user database, not in "HOME", so this expects root to live in
  // "/root".
  EXPECT_EQ(vx_expandingTildeInPath("~root/x"), "/root/x");
  EXPECT_EQ(vx_expandingTildeInPath("~no-such-user-here/x"), "~no-such-user-here/x");
  // A tilde is special only at the start; elsewhere it is an ordinary name.
  EXPECT_EQ(vx_expandingTildeInPath("/a/~/b"), "/a/~/b");

  EXPECT_EQ(vx_abbreviatingWithTildeInPath("/home/tester"), "~");
  EXPECT_EQ(vx_abbreviatingWithTildeInPath("/home/tester/Documents/"), "~/Documents");
  // Shares its first characters with the home folder but is a sibling of it, so it must stay as it
  // is.
  EXPECT_EQ(vx_abbreviatingWithTildeInPath("/home/testers/x"), "/home/testers/x");
  EXPECT_EQ(vx_abbreviatingWithTildeInPath("/etc"), "/etc");
}

TEST(StringPathAdditionsTests, ResolvingSymbolicLinks) {
  TemporaryFolder folder;
  // The temporary folder may itself be reached through a link. Expected paths built on the
  // canonical form match the resolved results in that case too.
  const auto real = std::filesystem::canonical(folder.path());
  std::filesystem::create_directory(real / "target");
  std::filesystem::create_directory_symlink(real / "target", real / "link");
  // "file.txt" does not exist: the link before it is still resolved, and the missing name is kept
  // at the end.
  EXPECT_EQ(vx_resolvingSymlinksInPath((real / "link/./file.txt").string()), (real / "target/file.txt").string());
  // The first "link" leads to "target", ".." goes back to its parent, and the second "link" leads
  // to "target" again.
  EXPECT_EQ(vx_resolvingSymlinksInPath((real / "link/../link/").string()), (real / "target").string());
  EXPECT_EQ(vx_resolvingSymlinksInPath("relative//path/"), "relative/path");
}

TEST(StringPathAdditionsTests, FileAndDirectoryURLs) {
  TemporaryFolder folder;
  const auto real = std::filesystem::canonical(folder.path());
  std::filesystem::create_directory(real / "sub dir");
  // The folder exists, so its URL ends in a slash, and the space in its name is percent-encoded.
  // "file" in the next check was not created and gets no slash.
  EXPECT_EQ(vx_fileURL((real / "sub dir").string())->absoluteString(), "file://" + real.string() + "/sub%20dir/");
  EXPECT_EQ(vx_fileURL((real / "file").string())->absoluteString(), "file://" + real.string() + "/file");
  EXPECT_EQ(vx_directoryURL((real / "file").string())->absoluteString(), "file://" + real.string() + "/file/");
  // The slash is already there for an existing folder, and must not appear twice.
  EXPECT_EQ(vx_directoryURL((real / "sub dir").string())->absoluteString(), "file://" + real.string() + "/sub%20dir/");
}

}  // namespace
