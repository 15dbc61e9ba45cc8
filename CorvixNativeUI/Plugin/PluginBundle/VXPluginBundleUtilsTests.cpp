/*
 * Exercises classification, packing and unpacking on real files in a temporary folder, with a
 * scripted hdiutil in place of the real tool. The fixture prepares an empty destination, and a
 * plain folder plays the mounted volume once it is named in the scripted attach answer. Tests then
 * compare the files left on disk, the error texts and the recorded tool calls. Scripted answers
 * stay in force within a test, so later steps depend on those set earlier.
 */
#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/FakeTools.h"
#include "testsupport/HandMadeZIP.h"
#include "testsupport/PropertyListFixtures.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// Sorted because directory iteration has no defined order, and relative so that two trees in
// different places can be compared.
std::vector<fs::path> everythingBelow(const fs::path& folder) {
  std::vector<fs::path> items;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) items.push_back(entry.path().lexically_relative(folder));
  std::sort(items.begin(), items.end());
  return items;
}

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the helper returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A plug-in source folder: X.plugin with a file, a subfolder and a link inside, and a hidden file beside.
fs::path makeSource(const fs::path& folder, const std::string& marker = "one") {
  write(folder / "X.plugin" / "Contents" / "Info.plist", marker);
  write(folder / "X.plugin" / "Contents" / "Resources" / "a.txt", "a");
  // The target is relative to the link's own folder, Contents, so it leads to
  // Contents/Resources/a.txt and stays inside the bundle.
  fs::create_symlink("Resources/a.txt", folder / "X.plugin" / "Contents" / "link");
  write(folder / ".DS_Store", "hidden");
  return folder;
}

class VXPluginBundleUtilsTests : public ::testing::Test {
 protected:
  void SetUp() override {
    tools_.add("hdiutil");
    utils_ = std::make_shared<VXPluginBundleUtils>(VXHDIUtil::make());
    // 10 milliseconds instead of 750, since several tests run into the pause between tries.
    utils_->sleepTimeForAttachAndDetachRetries = 0.01;
    fs::create_directories(destination());
  }
  fs::path destination() const { return folder_ / "installed"; }
  // Scripts the attach answer as a property list with one entity that carries the mount point.
  // Nothing is mounted; the given path is simply used as the volume.
  void mountAt(const fs::path& mountPoint) {
    tools_.answer("hdiutil", "attach",
                  {.output = binaryPropertyList(objc::Value(objc::Dictionary{
                       {"system-entities", objc::Value(objc::Array{objc::Value(
                                               objc::Dictionary{{"mount-point", objc::Value(mountPoint.string())}})})}}))});
  }
  std::vector<Arguments> calls() const { return tools_.argumentsOfCalls("hdiutil"); }

  TemporaryFolder folder_;
  FakeTools tools_;
  objc::Ref<VXPluginBundleUtils> utils_;
};

TEST_F(VXPluginBundleUtilsTests, KindsComeFromFoldersExtensionsAndTheFirstFourBytes) {
  fs::create_directories(folder_ / "notes.txt");
  // In this file and the next the content contradicts the extension, which shows that the
  // extension wins and that its case does not matter.
  write(folder_ / "A.PKD", "PK\x03\x04");
  write(folder_ / "A.Pkz", "bvx2");
  write(folder_ / "a.zip", "PK\x03\x04rest");
  write(folder_ / "noext", "BZh9");
  // The literal is split because a hex escape takes in all hex digits that follow; unsplit, the 7
  // would become part of the escape.
  write(folder_ / "lzma", "\xFD" "7zX");
  // Matches the three-byte header completely but is one byte short of the four that are required.
  write(folder_ / "short", "BZh");
  write(folder_ / "empty", "");
  write(folder_ / "text.txt", "hello");
  // Nobody writes to this FIFO, so a blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  const std::pair<std::string, VXPluginBundleKind> cases[] = {
      {(folder_ / "notes.txt").string(), VXPluginBundleKind::uncompressed},
      {(folder_ / "missing").string(), VXPluginBundleKind::unknown},
      {"", VXPluginBundleKind::unknown},
      {(folder_ / "A.PKD").string(), VXPluginBundleKind::dmgPackage},
      {(folder_ / "A.Pkz").string(), VXPluginBundleKind::zipPackage},
      {(folder_ / "a.zip").string(), VXPluginBundleKind::zipPackage},
      {(folder_ / "noext").string(), VXPluginBundleKind::dmgPackage},
      {(folder_ / "lzma").string(), VXPluginBundleKind::dmgPackage},
      {(folder_ / "short").string(), VXPluginBundleKind::unknown},
      {(folder_ / "empty").string(), VXPluginBundleKind::unknown},
      {(folder_ / "text.txt").string(), VXPluginBundleKind::unknown},
      {(folder_ / "fifo").string(), VXPluginBundleKind::unknown},  // answered at once, not read
  };
  // The same cases are repeated through messages to the shared object, which covers the registered
  // selectors besides the C++ methods.
  const objc::Value shared(VXPluginBundleUtils::shared());
  for (const auto& [path, kind] : cases) {
    EXPECT_EQ(utils_->kindOfPluginBundleAtPath(path), kind) << path;
    EXPECT_EQ(objc::send<std::int64_t>(shared, "kindOfPluginBundleAtPath:", path), static_cast<std::int64_t>(kind)) << path;
    EXPECT_EQ(objc::send<bool>(shared, "isPackagedPluginBundleAtPath:", path),
              kind == VXPluginBundleKind::zipPackage || kind == VXPluginBundleKind::dmgPackage)
        << path;
  }
  // -1 and 4 lie just outside the known kinds and must give false rather than be cast.
  for (std::int64_t raw : {-1, 0, 1, 2, 3, 4})
    EXPECT_EQ(objc::send<bool>(shared, "isPackagedPluginBundleKind:", raw), raw == 2 || raw == 3) << raw;
  const objc::Value cls(&objc::requireClass("VXPluginBundleUtils"));
  EXPECT_TRUE(identical(objc::send(cls, "shared"), shared));
  EXPECT_EQ(objc::send<std::string>(cls, "dmgPackageExtension"), "pkd");
  EXPECT_EQ(objc::send<std::string>(cls, "zipPackageExtension"), "pkz");
  EXPECT_EQ(objc::send<std::string>(cls, "uncompressedBundleExtension"), "plugin");
}

TEST_F(VXPluginBundleUtilsTests, TheSourceFolderMustHoldExactlyOneNonEmptyBundle) {
  // Makes a source folder, lets the callback fill it and returns its path, so each case below is
  // built while the table is initialized.
  const auto with = [&](const std::string& name, const std::function<void(const fs::path&)>& fill) {
    const auto source = folder_ / name;
    fs::create_directories(source);
    fill(source);
    return source.string();
  };
  // One case for each way the source check itself refuses a folder. In "two" the readme is the
  // surplus item; the hidden file that makeSource adds is not what breaks the rule, as the
  // round-trip test packs it without complaint.
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {(folder_ / "missing").string(), "Source Directory does not exist"},
      {with("two", [](const fs::path& s) { makeSource(s); write(s / "readme.txt", "r"); }),
       "There must be exactly one item in the source directory named PLUGIN_ID.plugin"},
      {with("upper", [](const fs::path& s) { write(s / "X.PLUGIN" / "f", "f"); }),
       "The plugin bundle in the source directory does not have the correct extension (\"plugin\")"},
      {with("hollow", [](const fs::path& s) { fs::create_directories(s / "X.plugin"); }),
       "The plugin bundle within the source directory is empty"},
  };
  // Both packing methods use the same check and so must give the same message.
  for (const auto& c : cases) {
    const auto zip = utils_->createZIPBundleAtPath((folder_ / "out.pkz").string(), c.source);
    ASSERT_FALSE(zip.has_value()) << c.message;
    EXPECT_EQ(zip.error()->localizedDescription(), c.message);
    const auto dmg = utils_->createDMGBundleAtPath((folder_ / "out.pkd").string(), c.source, "V");
    ASSERT_FALSE(dmg.has_value()) << c.message;
    EXPECT_EQ(dmg.error()->localizedDescription(), c.message);
  }
  EXPECT_FALSE(fs::exists(folder_ / "out.pkz"));
  // The tool was never called, so the check comes before any work on an image.
  EXPECT_TRUE(calls().empty());
}

TEST_F(VXPluginBundleUtilsTests, AZIPPackageRoundTripsAndReplacesAnInstalledBundleWhole) {
  const auto source = makeSource(folder_ / "source");
  const auto package = (folder_ / "X.pkz").string();
  ASSERT_TRUE(utils_->createZIPBundleAtPath(package, source.string()));
  EXPECT_EQ(utils_->kindOfPluginBundleAtPath(package), VXPluginBundleKind::zipPackage);

  // A file that the package lacks. It would survive if the new bundle were merged into the old
  // one, so the comparison below proves a whole replacement.
  write(destination() / "X.plugin" / "Contents" / "Stale.txt", "old");
  write(destination() / "Other.plugin" / "f", "kept");
  ASSERT_TRUE(utils_->extractZIPBundleAtPath(package, destination().string()));
  EXPECT_EQ(everythingBelow(destination() / "X.plugin"), everythingBelow(source / "X.plugin"));
  // The link is restored as a link with its target text unchanged, not as a copy of the file.
  EXPECT_EQ(fs::read_symlink(destination() / "X.plugin" / "Contents" / "link"), "Resources/a.txt");
  EXPECT_TRUE(fs::exists(destination() / "Other.plugin" / "f"));
  std::vector<fs::path> top;
  for (const auto& entry : fs::directory_iterator(destination())) top.push_back(entry.path().filename());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<fs::path>{".DS_Store", "Other.plugin", "X.plugin"}));  // the package's whole contents
}

TEST_F(VXPluginBundleUtilsTests, ARefusedOrFailedZIPPackageLeavesNothingInTheDestination) {
  const auto source = makeSource(folder_ / "source");
  // From X.plugin/Contents, two steps up lead to the folder that holds X.plugin. The target is
  // thus still inside the destination but outside the bundle, which is enough for a refusal.
  fs::create_symlink("../../Other.plugin", source / "X.plugin" / "Contents" / "out");
  // Packing accepts the link; the refusal comes with unpacking.
  ASSERT_TRUE(utils_->createZIPBundleAtPath((folder_ / "out.pkz").string(), source.string()));
  // Removed so that the second package differs from the first in this link alone.
  fs::remove(source / "X.plugin" / "Contents" / "out");
  ASSERT_TRUE(utils_->createZIPBundleAtPath((folder_ / "fine.pkz").string(), source.string()));

  const auto linkOut = utils_->extractZIPBundleAtPath((folder_ / "out.pkz").string(), destination().string());
  ASSERT_FALSE(linkOut.has_value());
  EXPECT_EQ(linkOut.error()->localizedDescription(),
            "Failed to extract ZIP file. The link \"X.plugin/Contents/out\" points outside the destination.");

  // The source holds four files and links even without counting folders, so a limit of three
  // entries is exceeded.
  const auto tight = std::make_shared<VXPluginBundleUtils>(
      VXHDIUtil::make(), VXZIPExtractionLimits{.maximumEntries = 3, .maximumTotalBytes = 1 << 20,
                                               .maximumEntryBytes = 1 << 20, .linksStayInTopLevelFolder = true});
  const auto tooMany = tight->extractZIPBundleAtPath((folder_ / "fine.pkz").string(), destination().string());
  ASSERT_FALSE(tooMany.has_value());
  EXPECT_EQ(tooMany.error()->localizedDescription(), "Failed to extract ZIP file. It holds more than 3 entries.");
  const auto missing = utils_->extractZIPBundleAtPath((folder_ / "none.pkz").string(), destination().string());
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error()->code(), 9);
  HandMadeZIP bomb;
  // The data has 300,000 bytes but is announced as 10, which fits the limit of 1,000 set below. A
  // check of the announced size alone would let it through.
  bomb.understatedFile("X.plugin/Contents/big", std::string(300000, 'x'), 10);
  bomb.write(folder_ / "bomb.pkz");
  const auto understated = std::make_shared<VXPluginBundleUtils>(
      VXHDIUtil::make(), VXZIPExtractionLimits{.maximumEntries = 10, .maximumTotalBytes = 1000,
                                               .maximumEntryBytes = 1000, .linksStayInTopLevelFolder = true});
  EXPECT_FALSE(understated->extractZIPBundleAtPath((folder_ / "bomb.pkz").string(), destination().string()));
  // Checked after all the refusals above; it also proves that no hidden work folder stayed behind.
  EXPECT_TRUE(fs::is_empty(destination()));
  // A missing destination is an error and is not created along the way.
  EXPECT_FALSE(utils_->extractZIPBundleAtPath((folder_ / "fine.pkz").string(), (folder_ / "nowhere").string()));
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}

TEST_F(VXPluginBundleUtilsTests, ADiskImagePackageIsWrittenAsDMGAndThenRenamed) {
  const auto source = makeSource(folder_ / "source");
  fs::create_directories(folder_ / "out");
  // The scripted tool writes no file, so the image has to exist beforehand for the rename to have
  // something to move.
  write(folder_ / "out" / "X.dmg", "image");  // what the tool would have written
  ASSERT_TRUE(utils_->createDMGBundleAtPath((folder_ / "out" / "X.pkd").string(), source.string(), "Vol"));
  EXPECT_TRUE(fs::exists(folder_ / "out" / "X.pkd"));
  EXPECT_FALSE(fs::exists(folder_ / "out" / "X.dmg"));
  // This extension is not the package extension, so the path is handed over as it is and no rename
  // follows.
  ASSERT_TRUE(utils_->createDMGBundleAtPath((folder_ / "out" / "X.image").string(), source.string(), "Vol"));
  EXPECT_EQ(calls(), (std::vector<Arguments>{
                         {"create", "-volname", "Vol", "-srcfolder", source.string(), "-ov", "-format", "ULFO",
                          (folder_ / "out" / "X.dmg").string()},
                         {"create", "-volname", "Vol", "-srcfolder", source.string(), "-ov", "-format", "ULFO",
                          (folder_ / "out" / "X.image").string()},
                     }));
  // An empty path has no extension and takes the branch without a rename, where it is refused
  // before the tool runs. The count of calls therefore stays at two.
  const auto degenerate = utils_->createDMGBundleAtPath("", source.string(), "Vol");
  ASSERT_FALSE(degenerate.has_value());
  EXPECT_EQ(degenerate.error()->localizedDescription(), "The package path \"\" gives no image path.");
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(VXPluginBundleUtilsTests, ADiskImagePackageReplacesTheInstalledBundleOnlyWhenTheCopyIsComplete) {
  // The marker "new" tells the volume's bundle from the installed one, which holds "old".
  const auto volume = makeSource(folder_ / "volume", "new");
  mountAt(volume);
  write(destination() / "X.plugin" / "Contents" / "Info.plist", "old");
  write(destination() / "X.plugin" / "Contents" / "Stale.txt", "old");
  const Arguments attach{"attach", "X.pkd", "-plist", "-nobrowse", "-noautoopen", "-readonly"};
  const Arguments detach{"detach", volume.string(), "-force"};
  ASSERT_TRUE(utils_->extractDMGBundleAtPath("X.pkd", destination().string()));
  EXPECT_EQ(TemporaryFolder::contents(destination() / "X.plugin" / "Contents" / "Info.plist"), "new");
  EXPECT_FALSE(fs::exists(destination() / "X.plugin" / "Contents" / "Stale.txt"));
  // A successful run needs one attach and one forced detach; an eject would show up as a third
  // call.
  EXPECT_EQ(calls(), (std::vector<Arguments>{attach, detach}));

  // A bundle holding something that is no file, folder or link is not copied; the installed one stays.
  ASSERT_EQ(::mkfifo((volume / "X.plugin" / "Contents" / "fifo").c_str(), 0600), 0);
  write(destination() / "X.plugin" / "Contents" / "Info.plist", "installed");
  const auto refused = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error()->localizedDescription(),
            "Failed to copy plugin bundle. The entry \"X.plugin/Contents/fifo\" is not a file, folder or link.");
  EXPECT_EQ(TemporaryFolder::contents(destination() / "X.plugin" / "Contents" / "Info.plist"), "installed");
  // The list is sorted and a dot comes before X, so a leftover hidden work folder would be in
  // front.
  EXPECT_EQ(everythingBelow(destination()).front(), "X.plugin");  // no hidden sibling left
  // The image is detached after a refused copy too.
  EXPECT_EQ(calls().back(), detach);

  fs::remove(volume / "X.plugin" / "Contents" / "fifo");
  // Two steps up from Contents is the volume's root, so the target lies beside the bundle and not
  // in it.
  fs::create_symlink("../../outside", volume / "X.plugin" / "Contents" / "out");
  const auto linkOut = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(linkOut.has_value());
  EXPECT_EQ(linkOut.error()->localizedDescription(),
            "Failed to copy plugin bundle. The link \"X.plugin/Contents/out\" points outside the destination.");
  EXPECT_EQ(TemporaryFolder::contents(destination() / "X.plugin" / "Contents" / "Info.plist"), "installed");
}

TEST_F(VXPluginBundleUtilsTests, DiskImageFailuresFollowTheRetryAndReleaseRules) {
  const auto volume = makeSource(folder_ / "volume");
  // Makes two bundles on the volume. There is no rule for choosing between them, so the extraction
  // must fail.
  write(volume / "Y.plugin" / "f", "second bundle");
  mountAt(volume);
  const Arguments detach{"detach", volume.string(), "-force"}, eject{"eject", volume.string(), "-force"};
  const auto two = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(two.has_value());
  EXPECT_EQ(two.error()->localizedDescription(), "Failed to find plugin bundle in mount point");
  EXPECT_EQ(calls().back(), detach);

  fs::remove_all(volume / "Y.plugin");
  // From here on detach fails, so the release has to fall back to eject. The extraction still
  // succeeds, because the second attempt worked.
  tools_.answer("hdiutil", "detach", {.status = 16});
  ASSERT_TRUE(utils_->extractDMGBundleAtPath("X.pkd", destination().string()));
  EXPECT_EQ(calls().back(), eject);
  // Now both attempts fail. The copy itself had nothing to stop it, yet the call reports the
  // eject's error, since a failed release outranks the copy's result.
  tools_.answer("hdiutil", "eject", {.errorOutput = "busy", .status = 16});
  const auto stuck = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(stuck.has_value());
  EXPECT_EQ(stuck.error()->localizedDescription(), "Failed to eject DMG Bundle. Exit Code: 16");

  write(folder_ / "file", "f");
  // The mount point exists but is a file, which is refused just like a missing one.
  mountAt(folder_ / "file");
  const auto before = calls().size();
  const auto notFolder = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(notFolder.has_value());
  EXPECT_EQ(notFolder.error()->localizedDescription(), "Mount point does not exist at \"" + (folder_ / "file").string() + "\"");
  // Detach and eject still give the failures scripted above, so the release uses both of its
  // attempts.
  EXPECT_EQ(calls().size(), before + 3);  // attach, detach, eject: not left attached

  // One failed attach is tried again after the pause.
  mountAt(volume);
  // Makes detach succeed again; otherwise an additional eject would spoil the count below.
  tools_.answer("hdiutil", "detach", {});
  // Applies to the first attach alone; the second gets the volume's answer again. That makes three
  // calls: attach, attach, detach.
  tools_.answerOnce("hdiutil", "attach", {.errorOutput = "busy", .status = 1});
  const auto retried = calls().size();
  ASSERT_TRUE(utils_->extractDMGBundleAtPath("X.pkd", destination().string()));
  EXPECT_EQ(calls().size(), retried + 3);

  // This answer stays, so the retry fails as well. Without a mount point there is nothing to
  // release, which leaves exactly two calls.
  tools_.answer("hdiutil", "attach", {.errorOutput = "no image", .status = 1});
  const auto failing = calls().size();
  const auto twice = utils_->extractDMGBundleAtPath("X.pkd", destination().string());
  ASSERT_FALSE(twice.has_value());
  EXPECT_EQ(twice.error()->localizedDescription(), "Failed to attach DMG Bundle. Exit Code: 1");
  EXPECT_EQ(calls().size(), failing + 2);  // tried again, nothing detached
}

}  // namespace
