/*
 * Tests VXFileManager through its C++ members and, where the runtime interface matters, through
 * selectors sent to the same shared manager. Path rules are checked on plain text, while the disk
 * tests build small trees in a temporary folder that belongs to each test. Tests that depend on
 * the environment replace variables for their own scope, and the Trash test runs in a child
 * process because GLib keeps the folders it has read. Programs that would open files are replaced
 * by recorders, so a test can read back what was started and with which arguments.
 */
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

const VXFileManager& files() { return *VXFileManager::defaultManager(); }

void write(const std::filesystem::path& file, const std::string& contents) { std::ofstream(file) << contents; }

// Uses lstat so that a link reports its own mode, and strips the file-type bits.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(VXFileManagerTests, TheSharedFileManagerHandsOutItsFoldersAndThePlatformManager) {
  const ScopedEnvironmentVariable home("HOME", "/home/tester");
  // Without XDG_DATA_HOME the data folder is derived from HOME, which is where the
  // "/home/tester/.local/share/X" expected below comes from.
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", nullptr);
  const objc::Value cls(&objc::requireClass("VXFileManager"));
  const auto shared = objc::send(cls, "default");
  EXPECT_TRUE(identical(shared, objc::Value(VXFileManager::defaultManager())));
  EXPECT_TRUE(identical(objc::send(shared, "systemFileManager"), objc::Value(ns::FileManager::defaultManager())));
  const auto directories = objc::send(shared, "systemDirectories");
  EXPECT_TRUE(identical(directories, objc::Value(VXFileManagerSystemDirectories::shared())));
  EXPECT_EQ(objc::send<std::string>(directories, "userApplicationSupportPathForApplicationNamed:", "X"),
            "/home/tester/.local/share/X");
  // A manager made with "new" has a system directories object of its own; only the default manager
  // hands out the shared one.
  EXPECT_FALSE(identical(objc::send(objc::send(cls, "new"), "systemDirectories"), directories));
  // With expandTilde false the "~" stays in the text, although HOME is set in this test.
  EXPECT_EQ(objc::send<std::vector<std::string>>(shared, "searchPathForDirectories:inDomains:expandTilde:", 14, 9, false),
            (std::vector<std::string>{"~/.local/share", "/usr/local/share"}));
}

TEST(VXFileManagerPathTests, NamesAndExtensionsFollowThePathRules) {
  const auto& f = files();
  EXPECT_EQ(f.combinePathWithComponents({}), "");
  EXPECT_EQ(f.combinePathWithComponents({"/", "Users", "a"}), "/Users/a");
  // Empty components vanish and a trailing slash is dropped, so no doubled separators appear in
  // the result.
  EXPECT_EQ(f.combinePathWithComponents({"a", "", "b/"}), "a/b");
  EXPECT_EQ(f.parentDirectoryOfPath("a/b.txt"), "a");
  EXPECT_EQ(f.parentDirectoryOfPath("/"), "/");
  // The two parent functions differ on relative input: parentDirectoryOfPath answers "a" for
  // "a/b.txt", while pathByDeletingLastPathComponentOfPath puts the current folder in front.
  const std::string current = std::filesystem::current_path().string();
  EXPECT_EQ(f.pathByDeletingLastPathComponentOfPath("a/b.txt"), current + "/a");
  EXPECT_EQ(f.pathByDeletingLastPathComponentOfPath("/x/y"), "/x");
  EXPECT_EQ(f.path("/a/b", "txt"), "/a/b.txt");
  // The root has no name that could take an extension, and an extension containing a slash would
  // add a path component, so both give nullopt.
  EXPECT_EQ(f.path("/", "txt"), std::nullopt);
  EXPECT_EQ(f.path("/a/b", "x/y"), std::nullopt);
  EXPECT_EQ(f.pathByReplacingExtension("/a/b.txt", "md"), "/a/b.md");
  EXPECT_EQ(f.pathByReplacingExtension("/a/b", "md"), "/a/b.md");
  // Unlike path(), the replacing function reports failure as an empty string.
  EXPECT_EQ(f.pathByReplacingExtension("/", "md"), "");
  EXPECT_EQ(f.fileNameForItemAtPath("/a/b.tar.gz"), "b.tar.gz");
  EXPECT_EQ(f.fileNameWithoutExtensionForItemAtPath("/a/b.tar.gz"), "b.tar");
  // Only the last component is searched for a dot, so the one in "a.d" is left alone.
  EXPECT_EQ(f.pathWithoutExtensionForItemAtPath("/a.d/b"), "/a.d/b");
  // A leading dot marks a hidden name and does not begin an extension.
  EXPECT_EQ(f.extensionOfItemAtPath("/a/.profile"), "");
  EXPECT_EQ(f.extensionOfItemAtPath("/a/b.TXT"), "TXT");
}

// Paths are compared by whole components, so "x.txt" and "y.txt" in one folder share "/Users/a"
// and no part of a name. A single path, or the same path twice, is its own common base. An
// absolute and a relative path share nothing, even when their components match, and letter case
// counts.
TEST(VXFileManagerPathTests, TheCommonBasePathIsTheDeepestSharedFolder) {
  const struct {
    std::vector<std::string> paths;
    std::string common;
  } cases[] = {
      {{}, ""},
      {{"", ""}, ""},
      {{"/Users/a/x.txt"}, "/Users/a/x.txt"},
      {{"/Users/a/x.txt", "/Users/a/x.txt"}, "/Users/a/x.txt"},
      {{"/Users/a/x.txt", "/Users/a/y.txt"}, "/Users/a"},
      {{"/Users/a/x", "/Users/b/y", "/Users/a/z"}, "/Users"},
      {{"/x/y", "/z"}, "/"},
      {{"a/b/c", "a/b/d"}, "a/b"},
      {{"a/b", "c/d"}, ""},
      {{"/a/b", "a/b"}, ""},
      // Texts that differ only in their normalisation are the same name.
      {{"/d/caf\u00e9/x", "/d/cafe\u0301/y"}, "/d/caf\u00e9"},
      {{"/d/Case/x", "/d/case/x"}, "/d"},
  };
  for (const auto& c : cases) EXPECT_EQ(files().commonBasePathForItemsAtPaths(c.paths), c.common) << c.paths.size();
}

class VXFileManagerDiskTests : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (folder_ / name).string(); }
  TemporaryFolder folder_;
};

TEST_F(VXFileManagerDiskTests, NameSearchesSkipWhatExists) {
  write(folder_ / "a.log", "");
  write(folder_ / "a-1.log", "");
  // The plain name is tried first and numbering starts at 1: "a.log" and "a-1.log" are both taken,
  // which leaves "a-2.log".
  EXPECT_EQ(files().firstNotExistingPathAtBasePath(folder_.path(), "a", "-", "log"), at("a-2.log"));
  write(folder_ / "Report", "");
  // A blank extension counts as none, so no dot is added after the name or its number.
  EXPECT_EQ(files().firstNotExistingPathAtBasePath(folder_.path(), "Report", " ", " "), at("Report 1"));
  EXPECT_EQ(files().firstNotExistingPathAtBasePath(folder_.path(), "Report", " ", ""), at("Report 1"));
  // The extension is joined as given, with a dot in front, so one that brings its own dot yields
  // two.
  EXPECT_EQ(files().firstNotExistingPathAtBasePath(folder_.path(), "r", " ", ".txt"), at("r..txt"));

  std::set<std::string> names;
  // No file is created between the calls, so the names have to differ by their randomness and not
  // because earlier ones exist on disk.
  for (int i = 0; i < 20; ++i) {
    const std::string name = files().randomFileNameWithExtension("txt", folder_.path());
    EXPECT_TRUE(name.ends_with(".txt"));
    EXPECT_EQ(name.find('/'), std::string::npos);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(VXFileManagerDiskTests, ExistenceAndKindFollowLinksButLinkTestsAndSizesDoNot) {
  write(folder_ / "file", "12345");
  std::filesystem::create_directory(folder_ / "dir");
  std::filesystem::create_directory_symlink(folder_ / "dir", folder_ / "dir-link");
  std::filesystem::create_symlink(folder_ / "file", folder_ / "file-link");
  // Two links that lead to nothing: one whose target is absent and one that points to itself.
  // Existence checks must answer false for both, while the link test must still recognise them.
  std::filesystem::create_symlink(folder_ / "missing", folder_ / "dangling");
  std::filesystem::create_symlink(folder_ / "loop", folder_ / "loop");
  // Starts as true so that the check below proves the flag is written even when the item does not
  // exist.
  bool isDirectory = true;
  EXPECT_FALSE(files().itemExistsAtPath("", isDirectory));
  EXPECT_FALSE(isDirectory);
  EXPECT_TRUE(files().itemExistsAtPath(at("dir-link"), isDirectory));
  EXPECT_TRUE(isDirectory);
  EXPECT_FALSE(files().itemExistsAtPath(at("dangling"), isDirectory));
  EXPECT_FALSE(files().itemExistsAtPath(at("loop")));
  EXPECT_TRUE(files().itemExistsAndIsFileAtPath(at("file-link")));
  EXPECT_FALSE(files().itemExistsAndIsFileAtPath(at("dir")));
  EXPECT_TRUE(files().itemExistsAndIsDirectoryAtPath(at("dir-link")));
  const auto modified = files().modificationDateOfItemAtPath(at("file"));
  ASSERT_TRUE(modified);
  // Ten minutes of tolerance: enough to catch a wrong epoch or unit without depending on the speed
  // of the machine.
  EXPECT_NEAR(modified->timeIntervalSinceReferenceDate(), ns::Date::now().timeIntervalSinceReferenceDate(), 600);
  EXPECT_FALSE(files().modificationDateOfItemAtPath(at("missing")));

  // Through the runtime the folder flag comes back in a reference; nil means not asked.
  const objc::Value manager(VXFileManager::defaultManager());
  // Begins as a string, so a flag that was never written could not pass for a proper answer.
  const auto flag = objc::Reference::make(objc::Value("untouched"));
  EXPECT_TRUE(objc::send<bool>(manager, "itemExistsAtPath:isDirectory:", at("dir"), flag));
  EXPECT_TRUE(flag->value().boolValue());
  EXPECT_TRUE(objc::send<bool>(manager, "itemExistsAtPath:isDirectory:", at("file"), flag));
  EXPECT_FALSE(flag->value().boolValue());
  EXPECT_TRUE(objc::send<bool>(manager, "itemExistsAtPath:isDirectory:", at("file"), objc::Value()));

  EXPECT_TRUE(files().itemAtPathIsSymlink(at("dangling")));
  EXPECT_TRUE(files().itemAtPathIsSymlink(at("loop")));
  EXPECT_FALSE(files().itemAtPathIsSymlink(at("file")));
  EXPECT_FALSE(files().itemAtPathIsSymlink(at("missing")));
  EXPECT_EQ(files().sizeOfItemAtPath(at("file")), 5u);
  // A link's size is the length of the path stored in it, here the full text of at("file"), and
  // not the five bytes of the target.
  EXPECT_EQ(files().sizeOfItemAtPath(at("file-link")), at("file").size());
  // A missing item also reports 0, so the size alone cannot tell it from an empty file.
  EXPECT_EQ(files().sizeOfItemAtPath(at("missing")), 0u);
  // The ".." applies to the folder the link leads to. The parent of "dir" is the test folder, so
  // both sides end at "file".
  EXPECT_EQ(files().resolveSymlinksInPath(at("dir-link/../file-link")), files().resolveSymlinksInPath(at("file")));
  EXPECT_FALSE(files().resolveSymlinksInPath(at("loop")).empty());

  // The target is stored as the text given: it is neither made absolute nor required to exist.
  ASSERT_TRUE(files().createSymlinkAtPath(at("new-link"), "relative/target"));
  EXPECT_EQ(std::filesystem::read_symlink(folder_ / "new-link"), "relative/target");
  EXPECT_FALSE(files().createSymlinkAtPath(at("new-link"), "x"));
}

TEST_F(VXFileManagerDiskTests, DeletionModesOtherThanTrashAndPermanentDeleteNothing) {
  std::filesystem::create_directories(folder_ / "tree/sub");
  write(folder_ / "tree/sub/f", "");
  // The mode arrives as a plain integer, so numbers outside the enumeration are possible. They
  // must be refused before anything is touched, which the file deep in the tree confirms.
  for (const std::int64_t mode : {2, -1, 100}) {
    const auto result = files().deleteItemAtPath(at("tree"), mode);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error()->code(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "tree/sub/f"));
  }
  ASSERT_TRUE(files().deleteItemAtPath(at("tree"), 1));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "tree"));
  // The tree is already gone, so a second permanent deletion fails with the platform's error and
  // does not count as done.
  const auto missing = files().deleteItemAtPath(at("tree"), 1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->domain(), ns::CocoaErrorDomain);
  EXPECT_EQ(missing.error()->code(), 4);

  // To the Trash of a test home: GLib reads the folders once per process, so a child of its own;
  // where this process has had them read already (not under CTest), that part cannot run.
  write(folder_ / "doomed", "x");
  // An exit status of its own, distinct from 0 for success and 1 for a failed deletion, so that
  // the parent can skip the rest instead of failing.
  constexpr int glibHasReadTheFolders = 5;
  const int status = runInChild([&] {
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "share").c_str(), 1);
    // This is the child's first use of GLib's data folder. If the answer is not the folder just
    // set, the value was cached before the child started, and deleting now would use the wrong
    // Trash.
    if (std::string(g_get_user_data_dir()) != (folder_ / "share").string()) return glibHasReadTheFolders;
    return files().deleteItemAtPath(at("doomed"), 0) ? 0 : 1;
  });
  if (status == glibHasReadTheFolders) GTEST_SKIP() << "GLib read the data folder earlier in this process";
  EXPECT_EQ(status, 0);
  // The Trash keeps the item under "files" and a record of where it came from under "info", so
  // both have to appear.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "share/Trash/files/doomed"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "share/Trash/info/doomed.trashinfo"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "doomed"));
}

TEST_F(VXFileManagerDiskTests, CopyMoveAndRenameFollowTheNameRuleAndReplaceNothing) {
  std::filesystem::create_directories(folder_ / "a");
  std::filesystem::create_directories(folder_ / "b");
  write(folder_ / "a/x.txt", "X");
  // With the last argument true the destination is a folder that receives the item under its own
  // name, and the final path is returned. With false the destination is the complete new path.
  EXPECT_EQ(files().copyItemAtPath(at("a/x.txt"), at("b"), true), at("b/x.txt"));
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "b/x.txt"), "X");
  // The destination already ends in the name: used as it is, so the existing copy is refused.
  const auto again = files().copyItemAtPath(at("a/x.txt"), at("b/x.txt"), true);
  ASSERT_FALSE(again);
  // This is the error for an existing destination: nothing is overwritten, and the move further
  // down is refused with the same code.
  EXPECT_EQ(again.error()->code(), 516);
  EXPECT_EQ(files().copyItemAtPath(at("a/x.txt"), at("b/y.txt"), false), at("b/y.txt"));
  // Names only: y.txt is a file, so x.txt cannot go inside it.
  EXPECT_FALSE(files().copyItemAtPath(at("a/x.txt"), at("b/y.txt"), true));

  const auto onto = files().moveItemAtPath(at("a/x.txt"), at("b/x.txt"), false);
  ASSERT_FALSE(onto);
  EXPECT_EQ(onto.error()->code(), 516);
  // A refused move must leave the source in place.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "a/x.txt"));
  // Into its own folder: onto itself, which exists.
  EXPECT_FALSE(files().moveItemAtPath(at("a/x.txt"), at("a"), true));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "a/x.txt"));
  std::filesystem::create_directories(folder_ / "c");
  EXPECT_EQ(files().moveItemAtPath(at("a/x.txt"), at("c"), true), at("c/x.txt"));

  // Only the last component changes; the item stays in its folder and the new name brings no
  // extension along.
  EXPECT_EQ(files().renameItemAtPath(at("c/x.txt"), "z"), at("c/z"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "c/z"));
  // A new name has to be a single component: the empty name, the dot names and names with a slash
  // are refused. The string with a zero byte is built with an explicit length, because a plain
  // literal would end at "a".
  for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("../escape"),
                                 std::string("sub/name"), std::string("a\0b", 3)}) {
    const auto refused = files().renameItemAtPath(at("c/z"), bad);
    ASSERT_FALSE(refused) << bad;
    EXPECT_EQ(refused.error()->domain(), ns::CocoaErrorDomain);
    EXPECT_EQ(refused.error()->code(), 514);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "c/z"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "escape"));
}

TEST_F(VXFileManagerDiskTests, HiddenFlagAndVolumesBySelector) {
  write(folder_ / "item", "");
  const objc::Value manager(VXFileManager::defaultManager());
  ns::ErrorRef error;
  EXPECT_FALSE(objc::send<bool>(manager, "isItemAtPathHidden:", at("item")));
  EXPECT_TRUE(objc::sendWithError<bool>(manager, "setItemAtPath:isHidden:error:", error, at("item"), true));
  EXPECT_TRUE(objc::send<bool>(manager, "isItemAtPathHidden:", at("item")));
  // The hidden flag is kept as a line in the folder's ".hidden" file, and the item keeps its name.
  EXPECT_EQ(TemporaryFolder::contents(folder_ / ".hidden"), "item\n");
  write(folder_ / ".dot", "");
  // A name that starts with a dot is hidden by the name itself, so clearing the flag cannot show
  // it and has to be reported as an error.
  EXPECT_FALSE(objc::sendWithError<bool>(manager, "setItemAtPath:isHidden:error:", error, at(".dot"), false));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->domain(), ns::CocoaErrorDomain);

  const auto volumes = objc::send<std::vector<std::string>>(manager, "pathsOfMountedVolumesSkipHiddenVolumes:", false);
  // The root file system is always mounted, which makes it the one entry that can be expected on
  // any machine.
  EXPECT_NE(std::ranges::find(volumes, "/"), volumes.end());
  EXPECT_FALSE(objc::send<bool>(manager, "isPathOnSambaShare:", folder_.path().string()));
}

TEST_F(VXFileManagerDiskTests, ContentsRoundTripAndFailWithThePlatformsErrors) {
  const std::string text = "Gr\u00fc\u00dfe \U0001F600";
  ASSERT_TRUE(files().writeContentsOfString(text, at("t.txt"), true));
  EXPECT_EQ(files().stringContentsOfFileAtPath(at("t.txt"), ns::UTF8StringEncoding), text);
  EXPECT_EQ(files().stringContentsOfFileAtPath(at("t.txt")), text);
  ASSERT_TRUE(files().writeContentsOfString("caf\u00e9", at("l.txt"), false, ns::ISOLatin1StringEncoding));
  // In Latin-1 the accented letter is the single byte 0xE9, where UTF-8 would need two.
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "l.txt"), "caf\xe9");
  // The emoji has no Latin-1 form, so the conversion fails. The old contents checked below show
  // that the file was not emptied before the failure was noticed.
  const auto notLatin = files().writeContentsOfString(text, at("l.txt"), true, ns::ISOLatin1StringEncoding);
  ASSERT_FALSE(notLatin);
  EXPECT_EQ(notLatin.error()->code(), 517);
  EXPECT_EQ(TemporaryFolder::contents(folder_ / "l.txt"), "caf\xe9");
  // A lone 0xE9 at the end is not valid UTF-8, so reading without naming an encoding fails and
  // returns no damaged text.
  EXPECT_FALSE(files().stringContentsOfFileAtPath(at("l.txt")));

  ::chmod(at("t.txt").c_str(), 0604);
  ASSERT_TRUE(files().writeContentsOfData(ns::Data::fromString("bytes"), at("t.txt"), true));
  // 0604 is an unusual mode, chosen so that a file recreated with default permissions would show
  // up. Replacing the contents must keep it.
  EXPECT_EQ(modeOf(at("t.txt")), 0604u);
  EXPECT_EQ(files().dataContentsOfFileAtPath(at("t.txt"), true)->size(), 5u);

  const auto missing = files().dataContentsOfFileAtPath(at("missing"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->code(), ns::FileReadNoSuchFileError);
  // Missing parent folders are not created on the way, as the next check confirms for "no".
  EXPECT_FALSE(files().writeContentsOfData(ns::Data::fromString("x"), at("no/such/folder"), false));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "no"));
}

TEST_F(VXFileManagerDiskTests, TemporaryFilesArePrivateDistinctAndInTheUserTemporaryFolder) {
  const ScopedEnvironmentVariable tmp("TMPDIR", folder_.path().c_str());
  const struct {
    const char* extension;
    // A given extension may bring its own dot, and an empty or blank one means none. Without an
    // extension the whole file name must be free of dots.
    const char* suffix;  // nullptr: no extension at all
  } cases[] = {{"txt", ".txt"}, {".txt", ".txt"}, {"..txt", "..txt"}, {"", nullptr}, {" ", nullptr}};
  std::set<std::string> paths;
  for (const auto& c : cases) {
    const auto path = files().createTemporaryFileWithFileExtension(c.extension);
    ASSERT_TRUE(path) << c.extension;
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), folder_.path());
    if (c.suffix)
      EXPECT_TRUE(path->ends_with(c.suffix)) << *path;
    else
      EXPECT_EQ(std::filesystem::path(*path).filename().string().find('.'), std::string::npos) << *path;
    EXPECT_EQ(std::filesystem::file_size(*path), 0u);
    // Only the owner may read or write the file from the moment its path is handed out, whatever
    // the umask.
    EXPECT_EQ(modeOf(*path), 0600u);
    paths.insert(*path);
  }
  const objc::Value manager(VXFileManager::defaultManager());
  ns::ErrorRef error;
  paths.insert(objc::sendWithError<std::string>(manager, "createTemporaryFileWithError:", error));
  // Five files from the table and one made by selector, all with different paths.
  EXPECT_EQ(paths.size(), 6u);

  EXPECT_TRUE(objc::sendWithError(manager, "createTemporaryFileWithFileExtension:error:", error, "a/b").isNil());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "Failed to append path extension to path");
  // Covers the earlier TMPDIR until the end of the test. Locals are destroyed in reverse order, so
  // this one is undone before the first.
  const ScopedEnvironmentVariable gone("TMPDIR", at("missing").c_str());
  const auto failed = files().createTemporaryFile();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error()->localizedDescription(), "Failed to create temporary file");
}

TEST_F(VXFileManagerDiskTests, TheTreeSearchMatchesRelativePathsToTheirLastCharacter) {
  std::filesystem::create_directories(folder_ / "a");
  std::filesystem::create_directories(folder_ / "x.log");
  write(folder_ / "a/b.log", "");
  write(folder_ / "c.txt", "");
  // The accent is a separate combining character after the "e", so the name's last character is
  // the accent alone and a pattern can match just that.
  const std::string decomposed = "cafe\u0301";
  // This character takes four bytes in UTF-8 and two units in UTF-16. A search range measured in
  // the wrong unit would stop before the end of the name and miss a match at "$".
  const std::string astral = "pic\U0001F600";
  write(folder_ / decomposed, "");
  write(folder_ / astral, "");
  std::filesystem::create_directory_symlink(folder_.path(), folder_ / "a/loop");

  auto search = [&](const std::string& pattern, const std::string& root) {
    auto found = files().pathsOfFilesAtPath(root, **ns::RegularExpression::make(pattern));
    // Folder order is not specified, so the results are sorted before comparing.
    std::ranges::sort(found);
    return found;
  };
  // Folders count as well: "x.log" is a directory and still matches.
  EXPECT_EQ(search("log$", folder_.path()), (std::vector<std::string>{at("a/b.log"), at("x.log")}));
  // The pattern is applied to the path relative to the root, otherwise "^a/" could not match.
  // "a/loop" is listed as an item, but nothing below it appears, so the walk does not follow the
  // link back to the root.
  EXPECT_EQ(search("^a/", folder_.path()), (std::vector<std::string>{at("a/b.log"), at("a/loop")}));
  EXPECT_EQ(search("\u0301$", folder_.path()), std::vector<std::string>{at(decomposed)});
  EXPECT_EQ(search("\U0001F600$", folder_.path()), std::vector<std::string>{at(astral)});
  EXPECT_TRUE(search(".", at("missing")).empty());

  const objc::Value manager(VXFileManager::defaultManager());
  ns::ErrorRef error;
  // Option 1 makes the expression ignore case, which is why "TXT$" finds "c.txt" below.
  const auto expression = objc::sendWithError(objc::Value(&objc::requireClass("NSRegularExpression")),
                                              "regularExpressionWithPattern:options:error:", error, "TXT$", 1);
  EXPECT_EQ(objc::send<std::vector<std::string>>(manager, "pathsOfFilesAtPath:matchingRegularExpression:",
                                                 folder_.path().string(), expression),
            std::vector<std::string>{at("c.txt")});
}

TEST_F(VXFileManagerDiskTests, DigestsAreEmptyWhenTheFileCannotBeRead) {
  write(folder_ / "abc", "abc");
  EXPECT_EQ(files().md5HashOfFileAtPath(at("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(files().sha1HashOfFileAtPath(at("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Only the first 16 of the 128 hexadecimal digits are compared.
  EXPECT_EQ(files().sha512HashOfFileAtPath(at("abc")).substr(0, 16), "ddaf35a193617aba");
  const objc::Value manager(VXFileManager::defaultManager());
  EXPECT_EQ(objc::send<std::string>(manager, "sha512HashOfFileAtPath:", at("missing")), "");
  // A folder can be opened but not read as a file, and it gives the same empty digest as a missing
  // item.
  EXPECT_EQ(objc::send<std::string>(manager, "md5HashOfFileAtPath:", folder_.path().string()), "");
}

TEST_F(VXFileManagerDiskTests, DisplayNamesFallBackToTheName) {
  write(folder_ / "shown.txt", "");
  EXPECT_EQ(files().displayNameForItemAtPath(at("shown.txt")), "shown.txt");
  // The name comes from the path alone when there is no item to ask about.
  EXPECT_EQ(files().displayNameForItemAtPath(at("missing.txt")), "missing.txt");
  EXPECT_EQ(files().temporaryDirectoryPathForDiscardableFiles().back(), '/');
}

TEST_F(VXFileManagerDiskTests, WorkspaceActionsGoToTheDesktopsPrograms) {
  RecordingPrograms programs(folder_ / "programs");
  ASSERT_TRUE(programs.ready());
  programs.add("xdg-open", "opener");
  programs.add("viewer", "viewer");
  // Points the session bus at a socket that does not exist, so no running file manager can answer
  // and the programs are used instead.
  const ScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + at("no-bus")).c_str());
  write(folder_ / "doc.txt", "");
  const objc::Value manager(VXFileManager::defaultManager());

  // An empty list must start nothing. If it did, the first recorded call read below would not be
  // the one for "doc.txt".
  objc::send(manager, "revealPathsInFinder:", std::vector<std::string>{});
  objc::send(manager, "openFile:withApplication:", at("doc.txt"), "");
  EXPECT_EQ(programs.nextCall(), "opener\n" + at("doc.txt") + "\n");
  // A nil application and an empty name both mean the default opener.
  objc::send(manager, "openFile:withApplication:", at("doc.txt"), objc::Value());
  EXPECT_EQ(programs.nextCall(), "opener\n" + at("doc.txt") + "\n");
  objc::send(manager, "openFile:withApplication:", at("doc.txt"), "viewer");
  EXPECT_EQ(programs.nextCall(), "viewer\n" + at("doc.txt") + "\n");
  objc::send(manager, "openFile:", at("doc.txt"));
  EXPECT_EQ(programs.nextCall(), "opener\n" + at("doc.txt") + "\n");
  // Without a file manager on the bus, the folder holding the item is opened.
  objc::send(manager, "revealPathInFinder:", at("doc.txt"));
  EXPECT_EQ(programs.nextCall(), "opener\n" + folder_.path().string() + "\n");
  // Waits briefly for a further call and expects none, so each action has started exactly one
  // program.
  EXPECT_EQ(programs.nextCall(std::chrono::milliseconds(200)), std::nullopt);

  // The type is unknown to the desktop, yet an icon of the usual 32 by 32 size has to come back
  // and not nil.
  const auto icon = objc::send<objc::Ref<ns::Image>>(manager, "iconForFileType:", "application/x-corvix-nothing");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->size(), (ns::Size{32, 32}));
  EXPECT_NE(objc::send<objc::Ref<ns::Image>>(manager, "iconForItemAtPath:", at("doc.txt")), nullptr);
}

}  // namespace
