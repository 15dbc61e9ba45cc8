/*
 * Exercises the file manager against the real file system: where the standard folders lie, what
 * happens to items, which volumes are mounted and how the trash behaves. The folder tests steer
 * the manager through environment variables, the item tests build small trees in a temporary
 * folder, and both compare plain path strings. Work that needs an unprivileged user, or a GLib
 * that has not yet read its folders, runs in a child process, and the test judges it by the exit
 * status alone. Tests that need a second file system use /dev/shm, and skip themselves when it
 * does not offer one.
 */
#include "Platform/Foundation/FileManager.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

// Reduces the URLs to path strings in the order the manager returned them, so comparing against a
// vector checks the order of the domains as well as the folders.
std::vector<std::string> paths(SearchPathDirectory directory, std::uint64_t domains) {
  std::vector<std::string> found;
  for (const auto& url : FileManager::defaultManager()->urls(directory, domains)) found.push_back(url->path());
  return found;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next line of a test can read it. An existing file is replaced. A missing parent folder makes the
// open fail without a word, so tests create folders first.
void write(const std::filesystem::path& file, const std::string& contents) { std::ofstream(file) << contents; }

const FileManager& manager() { return *FileManager::defaultManager(); }

class FileManagerFoldersTests : public ::testing::Test {
 protected:
  // Declared first because home_ takes its value from this path, and members are initialised in
  // the order of their declaration.
  TemporaryFolder folder_;
  ScopedEnvironmentVariable home_{"HOME", folder_.path().c_str()};
  // With no value in the XDG variables, the expected folders depend on the temporary home alone
  // and not on the account that runs the tests.
  ScopedEnvironmentVariable config_{"XDG_CONFIG_HOME", nullptr};
  ScopedEnvironmentVariable data_{"XDG_DATA_HOME", nullptr};
  ScopedEnvironmentVariable state_{"XDG_STATE_HOME", nullptr};
  ScopedEnvironmentVariable cache_{"XDG_CACHE_HOME", nullptr};
  ScopedEnvironmentVariable dataDirs_{"XDG_DATA_DIRS", nullptr};
  std::string home() const { return folder_.path().string(); }
};

TEST_F(FileManagerFoldersTests, UserFoldersFollowTheXDGBaseDirectoriesAndIgnoreRelativeValues) {
  using enum SearchPathDirectory;
  const struct {
    SearchPathDirectory directory;
    const char* variable;
    const char* fallback;
  } cases[] = {
      {applicationSupport, "XDG_DATA_HOME", "/.local/share"},
      {library, "XDG_STATE_HOME", "/.local/state"},
      {caches, "XDG_CACHE_HOME", "/.cache"},
  };
  // Each variable goes through three states. For caches with a home of /h: no value gives
  // /h/.cache, "/elsewhere/x" is taken as it stands, and an empty or relative value counts as no
  // value, which gives /h/.cache again.
  for (const auto& c : cases) {
    EXPECT_EQ(paths(c.directory, UserDomainMask), std::vector{home() + c.fallback}) << c.variable;
    {
      const ScopedEnvironmentVariable set(c.variable, "/elsewhere/x");
      EXPECT_EQ(paths(c.directory, UserDomainMask), std::vector<std::string>{"/elsewhere/x"});
    }
    for (const char* unusable : {"", "relative/x"}) {
      const ScopedEnvironmentVariable set(c.variable, unusable);
      EXPECT_EQ(paths(c.directory, UserDomainMask), std::vector{home() + c.fallback}) << unusable;
    }
  }
  // With two domains in the mask the user's folder comes before the system's, whichever way the
  // mask is written.
  EXPECT_EQ(paths(applicationSupport, UserDomainMask | SystemDomainMask),
            (std::vector<std::string>{home() + "/.local/share", "/usr/local/share"}));
  // An empty mask selects no domain, and a directory value without a folder behind it is answered
  // in the same way, with an empty list and not an error.
  EXPECT_TRUE(paths(applicationSupport, 0).empty());
  EXPECT_TRUE(paths(static_cast<SearchPathDirectory>(2), UserDomainMask).empty());
}

TEST_F(FileManagerFoldersTests, SpecialFoldersAreReadFromUserDirsOnEachCall) {
  using enum SearchPathDirectory;
  // No user-dirs.dirs exists yet, so the English default names under the home are expected.
  EXPECT_EQ(paths(documents, UserDomainMask), std::vector{home() + "/Documents"});
  EXPECT_EQ(paths(downloads, UserDomainMask), std::vector{home() + "/Downloads"});
  std::filesystem::create_directories(folder_ / ".config");
  // The lines cover the accepted and the ignored forms. A quoted $HOME is expanded, and an
  // absolute path is taken without its trailing slash. The relative download folder and the
  // unquoted pictures folder are passed over, so those two keep their defaults below.
  write(folder_ / ".config/user-dirs.dirs",
        "# comment\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_DESKTOP_DIR=\"/srv/desk/\"\n"
        "XDG_DOWNLOAD_DIR=\"relative/down\"\n"
        "XDG_PICTURES_DIR=$HOME/unquoted\n");
  EXPECT_EQ(paths(documents, UserDomainMask), std::vector{home() + "/Dokumente"});
  EXPECT_EQ(paths(desktop, UserDomainMask), std::vector<std::string>{"/srv/desk"});
  EXPECT_EQ(paths(downloads, UserDomainMask), std::vector{home() + "/Downloads"});
  EXPECT_EQ(paths(pictures, UserDomainMask), std::vector{home() + "/Pictures"});

  // Another configuration folder, and a change to the file, show at the next call.
  std::filesystem::create_directories(folder_ / "conf");
  write(folder_ / "conf/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME\"\n");
  const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", (folder_ / "conf").c_str());
  // A bare $HOME stands for the home itself, with no slash added.
  EXPECT_EQ(paths(documents, UserDomainMask), std::vector{home()});
  // The variable stays the same and just the file's text changes, so a result remembered per
  // configuration folder would fail the next check.
  write(folder_ / "conf/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_EQ(paths(documents, UserDomainMask), std::vector{home() + "/Docs"});
}

TEST_F(FileManagerFoldersTests, ApplicationsAndTheSearchPathFunction) {
  using enum SearchPathDirectory;
  EXPECT_EQ(paths(applications, LocalDomainMask), std::vector<std::string>{"/usr/local/share/applications"});
  // The relative entry is dropped and /opt/share/ loses its slash before "/applications" is added.
  // /usr/share is not reported for the local domain, which leaves one path of the three entries.
  const ScopedEnvironmentVariable dirs("XDG_DATA_DIRS", "relative:/opt/share/:/usr/share");
  EXPECT_EQ(paths(applications, LocalDomainMask), std::vector<std::string>{"/opt/share/applications"});

  // Without tilde expansion the home is written as "~", while the system path, which does not lie
  // under the home, comes back unchanged.
  EXPECT_EQ(searchPathForDirectoriesInDomains(applicationSupport, UserDomainMask | SystemDomainMask, false),
            (std::vector<std::string>{"~/.local/share", "/usr/local/share"}));
  EXPECT_EQ(searchPathForDirectoriesInDomains(caches, UserDomainMask, true), std::vector{home() + "/.cache"});
  // The user domain contributes nothing for applications, so asking for both domains gives the
  // local folder alone.
  EXPECT_EQ(searchPathForDirectoriesInDomains(applications, UserDomainMask | LocalDomainMask, false),
            std::vector<std::string>{"/opt/share/applications"});
}

// Callers can append a name directly to the result, so the slash is added when TMPDIR lacks it and
// not doubled when it is there.
TEST(FileManagerTests, TheTemporaryFolderEndsInASlash) {
  {
    const ScopedEnvironmentVariable tmp("TMPDIR", "/var/tmp");
    EXPECT_EQ(temporaryDirectory(), "/var/tmp/");
  }
  {
    const ScopedEnvironmentVariable tmp("TMPDIR", "/var/tmp/");
    EXPECT_EQ(temporaryDirectory(), "/var/tmp/");
  }
  // The cast gives the list a single element type; a bare nullptr next to string literals would
  // not compile here. Unset, empty and relative values are all expected to fall back to /tmp/.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "tmp"}) {
    const ScopedEnvironmentVariable tmp("TMPDIR", unusable);
    EXPECT_EQ(temporaryDirectory(), "/tmp/");
  }
}

// Reaches the manager the way a caller of the Objective-C runtime does, by class name and
// selector, so it checks the registered methods and the conversion of their arguments and results.
TEST(FileManagerTests, TheSharedManagerAnswersBySelector) {
  const auto shared = objc::send(&objc::requireClass("NSFileManager"), "defaultManager");
  // Compares identity, not content: the selector has to hand out the same shared object as the C++
  // call.
  EXPECT_TRUE(identical(shared, objc::Value(FileManager::defaultManager())));
  EXPECT_TRUE(objc::send<bool>(shared, "fileExistsAtPath:", std::filesystem::temp_directory_path().string()));
  EXPECT_FALSE(objc::send<bool>(shared, "fileExistsAtPath:", "/nonexistent/corvix"));
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/home");
  // The directory and the domain travel as plain numbers, and the answer has to be the folder that
  // XDG_DATA_HOME names.
  const auto urls = objc::send<std::vector<objc::Ref<URL>>>(shared, "URLsForDirectory:inDomains:", 14, 1);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]->absoluteString(), "file:///data/home");
}

// Gives each test its own folder. The manager takes paths as strings, hence at(), while the
// standard library calls in the tests use the path form through folder_.
class FileManagerItemTests : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (folder_ / name).string(); }
  TemporaryFolder folder_;
};

TEST_F(FileManagerItemTests, ExistenceFollowsLinksAndLoopsAndNulNameNothing) {
  write(folder_ / "file", "x");
  std::filesystem::create_directory(folder_ / "dir");
  std::filesystem::create_directory_symlink(folder_ / "dir", folder_ / "link-to-dir");
  std::filesystem::create_symlink(folder_ / "missing", folder_ / "dangling");
  // The two links point at each other, so resolving either one ends in the system's ELOOP error
  // rather than at a file.
  std::filesystem::create_symlink(folder_ / "loop-b", folder_ / "loop-a");
  std::filesystem::create_symlink(folder_ / "loop-a", folder_ / "loop-b");
  bool isDirectory = true;
  EXPECT_TRUE(manager().fileExists(at("link-to-dir"), isDirectory));
  EXPECT_TRUE(isDirectory);
  EXPECT_TRUE(manager().fileExists(at("file"), isDirectory));
  EXPECT_FALSE(isDirectory);
  // The last path is that of an existing file with a NUL appended. Cut at the NUL, as a C string
  // would be, it would name the file and wrongly be found.
  for (const std::string& nothing : {at("dangling"), at("loop-a"), std::string(), at("file") + std::string(1, '\0')}) {
    // Set to true before each call, so the false expected afterwards shows that a failed lookup
    // writes the flag too and does not leave the caller's old value.
    isDirectory = true;
    EXPECT_FALSE(manager().fileExists(nothing, isDirectory)) << nothing;
    EXPECT_FALSE(isDirectory);
  }
  // The text before a NUL is never acted on.
  EXPECT_FALSE(manager().removeItem(at("file") + std::string(1, '\0') + "x"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "file"));
  // Attributes describe the link itself, unlike fileExists, which follows it. The dangling link
  // therefore has a type here although it was reported as not existing above.
  EXPECT_EQ(manager().attributesOfItem(at("dangling"))->at(FileTypeKey).string()[0], FileTypeSymbolicLink);
}

TEST_F(FileManagerItemTests, CopyAndMoveNeverReplaceAndCopyLinksAsLinks) {
  std::filesystem::create_directories(folder_ / "tree/sub");
  write(folder_ / "tree/sub/a.txt", "A");
  std::filesystem::create_symlink("sub/a.txt", folder_ / "tree/rel-link");
  // Points back to the folder that contains it. A copy that followed links would descend without
  // end, so the copy has to recreate the link.
  std::filesystem::create_symlink(folder_ / "tree", folder_ / "tree/sub/loop");
  ASSERT_TRUE(manager().copyItem(at("tree"), at("copy")));
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "copy/sub/a.txt"), "A");
  // The link's text is carried over unchanged, so the relative link in the copy leads to the
  // copy's own sub/a.txt.
  EXPECT_EQ(std::filesystem::read_symlink(folder_ / "copy/rel-link"), "sub/a.txt");
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "copy/sub/loop"));

  write(folder_ / "taken", "keep");
  // A tree is copied onto a file, moved onto a file and moved onto a folder with contents. A plain
  // rename reports the two moves with different system errors, such as ENOTDIR for a folder onto a
  // file, but callers are promised 516 with EEXIST beneath it in all three cases.
  for (const auto& result : {manager().copyItem(at("tree"), at("taken")), manager().moveItem(at("tree"), at("taken")),
                             manager().moveItem(at("tree"), at("copy"))}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error()->domain(), CocoaErrorDomain);
    EXPECT_EQ(result.error()->code(), 516);
    EXPECT_EQ(result.error()->underlyingError()->code(), EEXIST);
  }
  // Neither the occupied target nor the source may have changed after the refusals.
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "taken"), "keep");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "tree/sub/a.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "copy/sub/a.txt/a.txt"));

  const auto missing = manager().moveItem(at("nothing"), at("elsewhere"));
  ASSERT_FALSE(missing);
  // A missing source of a move has code 4, not the 260 that a failed read of a missing file gives.
  EXPECT_EQ(missing.error()->code(), 4);
  EXPECT_FALSE(manager().copyItem(at("fifo-missing"), at("x")));
}

TEST_F(FileManagerItemTests, AMoveAcrossFileSystemsCopiesBeforeRemovingTheSource) {
  struct stat here {}, there {};
  // A rename cannot cross devices, so the test means something only where the two folders have
  // different device numbers. On a single file system the move would be a simple rename and the
  // copying path would not run.
  if (::stat(folder_.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  std::string other = "/dev/shm/corvix-move-XXXXXX";
  // mkdtemp writes the generated name over the X characters, so it needs the string's own writable
  // buffer, and the string holds the real folder name afterwards.
  ASSERT_TRUE(::mkdtemp(other.data()));
  std::filesystem::create_directories(folder_ / "tree/sub");
  write(folder_ / "tree/sub/a.txt", "A");
  ASSERT_TRUE(manager().moveItem(at("tree"), other + "/tree"));
  EXPECT_EQ(TemporaryFolder::contents(other + "/tree/sub/a.txt"), "A");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "tree"));

  // A copy that cannot complete leaves the source whole and no half copy behind.
  std::filesystem::create_directories(folder_ / "big");
  ::mkfifo((folder_ / "big/fifo").c_str(), 0600);
  // The FIFO beside this file is what the copy cannot take. The ordinary file shows that the
  // source keeps its contents when the move fails partway.
  write(folder_ / "big/data", "D");
  EXPECT_FALSE(manager().moveItem(at("big"), other + "/big"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "big/data"));
  EXPECT_FALSE(std::filesystem::exists(other + "/big"));
  // This folder lies outside folder_, so the test removes it itself.
  std::filesystem::remove_all(other);
}

TEST_F(FileManagerItemTests, FoldersAreCreatedWithOrWithoutTheirParents) {
  // The flag decides two things: whether missing parents are made, and whether an existing folder
  // is accepted. Without it the missing "a" is an error here, and the existing "a/b" is error 516
  // further down; with it both calls succeed.
  EXPECT_FALSE(manager().createDirectory(at("a/b"), false));
  ASSERT_TRUE(manager().createDirectory(at("a/b"), true));
  EXPECT_TRUE(manager().createDirectory(at("a/b"), true));
  EXPECT_EQ(manager().createDirectory(at("a/b"), false).error()->code(), 516);
  write(folder_ / "file", "x");
  // Accepting what exists covers folders only. A file at the path, or in the place of a parent, is
  // an error even with the flag set.
  EXPECT_FALSE(manager().createDirectory(at("file"), true));
  EXPECT_FALSE(manager().createDirectory(at("file/sub"), true));
}

TEST_F(FileManagerItemTests, HiddenNamesFollowTheDotRuleAndTheHiddenFile) {
  write(folder_ / "visible", "");
  write(folder_ / ".dot", "");
  EXPECT_FALSE(manager().isHidden(at("visible")));
  EXPECT_TRUE(manager().isHidden(at(".dot")));
  EXPECT_FALSE(manager().isHidden(at("missing")));

  ASSERT_TRUE(manager().setHidden(at("visible"), true));
  EXPECT_TRUE(manager().isHidden(at("visible")));
  // A name without a dot is hidden by a line in the .hidden file of the same folder; the item
  // itself is not renamed.
  EXPECT_EQ(TemporaryFolder::contents(folder_ / ".hidden"), "visible\n");
  // Hiding an item a second time succeeds and must not add a second line.
  ASSERT_TRUE(manager().setHidden(at("visible"), true));
  EXPECT_EQ(TemporaryFolder::contents(folder_ / ".hidden"), "visible\n");
  ASSERT_TRUE(manager().setHidden(at("visible"), false));
  EXPECT_FALSE(manager().isHidden(at("visible")));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "visible"));

  // A dot name is hidden already, so hiding it succeeds with nothing to do. Showing it would take
  // a rename, so that is refused with an error and the file keeps its name.
  EXPECT_TRUE(manager().setHidden(at(".dot"), true));
  const auto unhide = manager().setHidden(at(".dot"), false);
  ASSERT_FALSE(unhide);
  EXPECT_EQ(unhide.error()->domain(), CocoaErrorDomain);
  EXPECT_TRUE(std::filesystem::exists(folder_ / ".dot"));
  EXPECT_FALSE(manager().setHidden(at("missing"), true));
  // The list went away with its last name, and neither the dot file nor the missing item may have
  // brought it back.
  EXPECT_FALSE(std::filesystem::exists(folder_ / ".hidden"));
}

TEST_F(FileManagerItemTests, TheWalkListsLinksWithoutFollowingThemAndSkipsUnreadableFolders) {
  std::filesystem::create_directories(folder_ / "root/a/b");
  std::filesystem::create_directories(folder_ / "root/closed/inside");
  write(folder_ / "root/a/b/file.log", "");
  // Leads back to the root of the walk, so following it would never end. It is expected as the
  // entry "a/loop" with nothing below it.
  std::filesystem::create_directory_symlink(folder_ / "root", folder_ / "root/a/loop");
  // These bytes are not valid UTF-8. The walk has to return the name byte for byte, since a
  // repaired name would no longer open the file.
  const std::string invalidName = std::string("bad-\xff\xfe");
  write(folder_ / "root" / invalidName, "");
  // The child runs as an unprivileged user, who needs access to the temporary folder; as root the
  // closed folder below would be readable and the case would not arise.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder_ / "root/closed", std::filesystem::perms::none);
  const int status = runInChild(
      [&] {
        const auto found = manager().subpathsOfDirectory(at("root"));
        // Expectations that fail in the child would not reach this process, so the status says
        // what went wrong: 1 for no result, 2 for a wrong list.
        if (!found) return 1;
        std::vector<std::string> sorted = *found;
        // The order in which a folder yields its entries is not defined, so both lists are
        // compared sorted.
        std::ranges::sort(sorted);
        // "closed" is listed because its parent can be read, but "closed/inside" is missing, and
        // the unreadable folder does not fail the whole walk.
        const std::vector<std::string> expected{"a", "a/b", "a/b/file.log", "a/loop", invalidName, "closed"};
        return sorted == expected ? 0 : 2;
      },
      true);
  // Restored before any check, so that the folder can be entered and removed again.
  std::filesystem::permissions(folder_ / "root/closed", std::filesystem::perms::owner_all);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(manager().subpathsOfDirectory(at("missing")), std::nullopt);
  EXPECT_EQ(manager().subpathsOfDirectory(at("root/a/b/file.log")), std::nullopt);
}

TEST_F(FileManagerItemTests, AFolderListsItsImmediateEntriesHiddenOnesIncluded) {
  std::filesystem::create_directories(folder_ / "root/sub/deeper");
  write(folder_ / "root/.hidden", "");
  write(folder_ / "root/file", "");
  auto names = manager().contentsOfDirectory(at("root"));
  ASSERT_TRUE(names);
  std::ranges::sort(*names);
  // "sub/deeper" is absent because the listing stops at the first level, and ".hidden" is an entry
  // like any other here.
  EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "file", "sub"}));
  EXPECT_EQ(manager().contentsOfDirectory(at("root/file")), std::nullopt);
  EXPECT_EQ(manager().contentsOfDirectory(at("missing")), std::nullopt);
  EXPECT_EQ(manager().contentsOfDirectory(""), std::nullopt);
}

TEST_F(FileManagerItemTests, DisplayNamesAreGIOs) {
  write(folder_ / "plain.txt", "");
  write(folder_ / "bad-\xff", "");
  EXPECT_EQ(manager().displayName(at("plain.txt")), "plain.txt");
  // File names on Linux are bytes, whereas a display name has to be valid text, so the stray byte
  // must have been replaced.
  const auto invalid = manager().displayName(at("bad-\xff"));
  ASSERT_TRUE(invalid);
  EXPECT_NE(*invalid, "bad-\xff");  // shown as valid text
  EXPECT_EQ(manager().displayName(at("missing")), std::nullopt);
}

TEST(FileManagerVolumeTests, MountLinesAreParsedWithTheirEscapesUndone) {
  // The fields between the options and the lone "-" vary in number, two on the first line and none
  // on the last, so the type and the source are found from the separator and not by counting. The
  // third line has no separator and is dropped with the broken one. "\040" is octal for 32, a
  // space.
  const auto entries = parseMountInfo(
      "36 35 98:0 /mnt1 /mnt/with\\040space rw,noatime master:1 shared:2 - ext3 /dev/root rw\n"
      "broken line\n"
      "1 2 3:4 / /no-separator rw ext4 /dev/x rw\n"
      "7 8 9:9 / /tail\\7 rw - tmpfs none rw\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].mountPoint, "/mnt/with space");
  EXPECT_EQ(entries[0].type, "ext3");
  EXPECT_EQ(entries[0].source, "/dev/root");
  // An escape takes three octal digits. "\7" has one, so it stays as written.
  EXPECT_EQ(entries[1].mountPoint, "/tail\\7");
}

TEST(FileManagerVolumeTests, VolumesComeFromTheMountTableAndSystemMountsCanBeSkipped) {
  const auto all = manager().mountedVolumePaths(false);
  ASSERT_FALSE(all.empty());
  EXPECT_NE(std::ranges::find(all, "/"), all.end());
  EXPECT_NE(std::ranges::find(all, "/proc"), all.end());
  // The mount table can hold several mounts on one path, yet the path is expected once.
  EXPECT_EQ(std::ranges::count(all, "/proc"), 1);
  const auto visible = manager().mountedVolumePaths(true);
  // Strictly fewer, because skipping system mounts removes at least /proc, which the first list
  // was shown to contain.
  EXPECT_LT(visible.size(), all.size());
  EXPECT_EQ(std::ranges::find(visible, "/proc"), visible.end());
  EXPECT_EQ(std::ranges::find(visible, "/sys"), visible.end());
  EXPECT_FALSE(manager().isOnSMBShare("/"));
  EXPECT_FALSE(manager().isOnSMBShare("/nonexistent/corvix"));
}

// GLib reads HOME and XDG_DATA_HOME once per process, so each trash runs in a child of its own,
// and where this process has had GLib read them already (the whole binary in one run, not under
// CTest) the test cannot point them at its own folder and is skipped.
constexpr int glibHasReadTheFolders = 5;

class FileManagerTrashTests : public FileManagerItemTests {
 protected:
  // Trashes the path in a child, whose environment changes do not reach this process. The status
  // is 0 when the item was trashed, 3 for a refusal with a described Cocoa error, 4 for any other
  // error, and glibHasReadTheFolders when the redirection came too late.
  int trashInChild(const std::string& path) const {
    return runInChild([&] {
      ::setenv("HOME", folder_.path().c_str(), 1);
      ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
      // Asks GLib itself which folder it will use. A value remembered from before would send the
      // item to the real trash, so the child stops before trashing anything.
      if (std::string(g_get_user_data_dir()) != (folder_ / "data").string()) return glibHasReadTheFolders;
      const auto result = manager().trashItem(path);
      if (result) return 0;
      return result.error()->domain() == CocoaErrorDomain && !result.error()->localizedDescription().empty() ? 3 : 4;
    });
  }
};

TEST_F(FileManagerTrashTests, AFileLandsInTheTrashWithItsInformation) {
  write(folder_ / "doomed.txt", "bye");
  const int status = trashInChild(at("doomed.txt"));
  if (status == glibHasReadTheFolders) GTEST_SKIP() << "GLib read the data folder earlier in this process";
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "doomed.txt"));
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "data/Trash/files/doomed.txt"), "bye");
  // The trash keeps the item under files and a description of the same name plus ".trashinfo"
  // under info. Its Path entry records where the item came from, which is what a restore relies
  // on.
  const std::string info = TemporaryFolder::contents(folder_ / "data/Trash/info/doomed.txt.trashinfo");
  EXPECT_NE(info.find("[Trash Info]"), std::string::npos);
  EXPECT_NE(info.find("Path=" + at("doomed.txt")), std::string::npos);
  EXPECT_EQ(trashInChild(at("doomed.txt")), 3);  // nothing left to trash
}

TEST_F(FileManagerTrashTests, AVolumeWithoutAUsableTrashRefusesAndTheFileStays) {
  struct stat here {}, there {};
  if (::stat(folder_.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  // A plain file where the volume's trash folder would go leaves GIO nowhere to put the item.
  const std::string trash = "/dev/shm/.Trash-" + std::to_string(::getuid());
  struct stat existing {};
  // lstat also notices a dangling link. A trash that is there already belongs to someone, so the
  // test skips rather than overwrite it and later delete it.
  if (::lstat(trash.c_str(), &existing) == 0) GTEST_SKIP() << trash << " exists already";
  if (::lstat("/dev/shm/.Trash", &existing) == 0) GTEST_SKIP() << "/dev/shm/.Trash exists already";
  write(trash, "");
  std::string other = "/dev/shm/corvix-trash-XXXXXX";
  ASSERT_TRUE(::mkdtemp(other.data()));
  write(other + "/kept.txt", "stay");
  const int status = trashInChild(other + "/kept.txt");
  EXPECT_EQ(TemporaryFolder::contents(other + "/kept.txt"), "stay");
  // Cleaned up before the status is looked at, because GTEST_SKIP returns from the test and would
  // leave both items in /dev/shm.
  std::filesystem::remove_all(other);
  std::filesystem::remove(trash);
  if (status == glibHasReadTheFolders) GTEST_SKIP() << "GLib read the data folder earlier in this process";
  EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace ns
