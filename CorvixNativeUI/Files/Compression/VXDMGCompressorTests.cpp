/*
 * Runs the disk-image compressor against a fake hdiutil and checks both the files it leaves behind
 * and the exact command lines it issues. A plain folder plays the mounted volume: tests fill it,
 * call the compressor and compare the recorded calls. An answer set for a subcommand stays in
 * force until it is replaced, and the call list keeps growing within a test, so the order of steps
 * in a test matters.
 */
#include "CorvixNativeUI/Files/Compression/VXDMGCompressor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/FakeTools.h"
#include "testsupport/PropertyListFixtures.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// A fake disk-image tool whose attach reports a folder of the test as the mounted volume.
class VXDMGCompressorTests : public ::testing::Test {
 protected:
  // Only attach needs an answer here, because the compressor reads the mount point from its
  // output; subcommands without one, such as detach, succeed.
  void SetUp() override {
    fs::create_directories(volume());
    fs::create_directories(destination());
    tools_.add("hdiutil");
    mountAt(volume().string());
  }
  fs::path volume() const { return tools_.folder() / "volume"; }
  fs::path destination() const { return tools_.folder() / "destination"; }
  // The answer is a property list with one entity that holds a mount point. Calling this again
  // replaces the earlier answer, which lets a test move the volume between runs.
  void mountAt(const std::string& mountPoint) {
    tools_.answer("hdiutil", "attach",
                  {.output = binaryPropertyList(objc::Value(objc::Dictionary{
                       {"system-entities", objc::Value(objc::Array{objc::Value(
                                               objc::Dictionary{{"mount-point", objc::Value(mountPoint)}})})}}))});
  }
  objc::Ref<VXDMGCompressor> compressor(objc::Ref<VXDMGCompressorOptions> options = VXDMGCompressorOptions::make()) const {
    return VXDMGCompressor::make(std::move(options), VXHDIUtil::make());
  }
  std::vector<Arguments> calls() const { return tools_.argumentsOfCalls("hdiutil"); }
  Arguments attachCall() const { return {"attach", "image.dmg", "-plist", "-nobrowse"}; }
  // One helper serves detach and eject, since the compressor forces both and passes them the same
  // mount point.
  Arguments releaseCall(const char* kind) const { return {kind, volume().string(), "-force"}; }

  FakeTools tools_;
};

// With no volume name set, Foo.plugin gives the volume name Foo. Setting a name and a format
// changes just those two arguments of the create call.
TEST_F(VXDMGCompressorTests, CompressCreatesAnImageNamedAfterTheSourceFolder) {
  const auto source = tools_.folder() / "Foo.plugin";
  fs::create_directories(source);
  ASSERT_TRUE(compressor()->compressItemsAtPath(source.string(), "out.dmg"));
  const auto options = VXDMGCompressorOptions::make();
  options->setDmgFormat("UDZO");
  options->setVolumeName("Vol");
  ASSERT_TRUE(compressor(options)->compressItemsAtPath(source.string(), "out.dmg"));
  EXPECT_EQ(calls(), (std::vector<Arguments>{
                         {"create", "-volname", "Foo", "-srcfolder", source.string(), "-ov", "-format", "ULFO", "out.dmg"},
                         {"create", "-volname", "Vol", "-srcfolder", source.string(), "-ov", "-format", "UDZO", "out.dmg"},
                     }));
  // From here on create exits with 1, and the message is expected to carry that code and not the
  // tool's own text.
  tools_.answer("hdiutil", "create", {.errorOutput = "no space", .status = 1});
  const auto failed = compressor()->compressItemsAtPath(source.string(), "out.dmg");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error()->localizedDescription(), "Failed to create DMG Bundle. Exit Code: 1");
}

// Unpacks the same image twice to show both target rules: a destination called Foo.plugin receives
// the item as itself, while Plugins receives it one level down.
TEST_F(VXDMGCompressorTests, TheOnlyItemGoesToTheDestinationItselfWhenTheNamesMatch) {
  fs::create_directories(volume() / "Foo.plugin" / "Contents");
  // A file two levels deep shows that the folder is copied with its contents and not just created.
  std::ofstream(volume() / "Foo.plugin" / "Contents" / "Info.plist") << "info";
  const auto exact = destination() / "Foo.plugin";
  ASSERT_TRUE(compressor()->decompressFileAtPath("image.dmg", exact.string()));
  EXPECT_TRUE(fs::is_regular_file(exact / "Contents" / "Info.plist"));

  const auto other = destination() / "Plugins";
  fs::create_directories(other);
  ASSERT_TRUE(compressor()->decompressFileAtPath("image.dmg", other.string()));
  EXPECT_TRUE(fs::is_regular_file(other / "Foo.plugin" / "Contents" / "Info.plist"));
  EXPECT_EQ(calls(), (std::vector<Arguments>{attachCall(), releaseCall("detach"), attachCall(), releaseCall("detach")}));
}

// The listing leaves out names with a leading dot, so there is nothing to copy. That counts as
// success, and the volume is still detached.
TEST_F(VXDMGCompressorTests, AVolumeOfHiddenItemsOnlyCopiesNothingAndSucceeds) {
  std::ofstream(volume() / ".hidden") << "h";
  fs::create_directories(volume() / ".fseventsd");
  ASSERT_TRUE(compressor()->decompressFileAtPath("image.dmg", destination().string()));
  EXPECT_TRUE(fs::is_empty(destination()));
  EXPECT_EQ(calls(), (std::vector<Arguments>{attachCall(), releaseCall("detach")}));
}

// Three items are listed and the second collides with an existing file. The first stays copied,
// the existing file keeps its text, and the third is never tried.
TEST_F(VXDMGCompressorTests, ACopyFailureStopsTheCopyingDetachesAndIsReported) {
  for (const char* name : {"a", "b", "c"}) std::ofstream(volume() / name) << name;
  // The listing's own order decides which item is second.
  const auto order = VXFileManager::defaultManager()->pathsOfItemsAtPath(
      volume().string(), VXDirectoryEnumerationOptions::filesAndDirectoriesShallowOptions());
  ASSERT_TRUE(order.has_value());
  ASSERT_EQ(order->size(), 3u);
  // The compressor lists the volume itself, so the test relies on both listings giving the same
  // order.
  const auto name = [&](std::size_t i) { return fs::path((*order)[i]).filename(); };
  std::ofstream(destination() / name(1)) << "already there";

  const auto result = compressor()->decompressFileAtPath("image.dmg", destination().string());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(fs::exists(destination() / name(0)));
  EXPECT_EQ(TemporaryFolder::contents(destination() / name(1)), "already there");
  EXPECT_FALSE(fs::exists(destination() / name(2)));
  EXPECT_EQ(calls(), (std::vector<Arguments>{attachCall(), releaseCall("detach")}));

  // With the detach failing, a successful eject still reports the copy error.
  tools_.answer("hdiutil", "detach", {.status = 16});
  // Removes what the first run copied, so that the second run again gets as far as the collision
  // on the second item.
  fs::remove(destination() / name(0));
  const auto ejected = compressor()->decompressFileAtPath("image.dmg", destination().string());
  ASSERT_FALSE(ejected.has_value());
  // Matching domain and code show that the copy error came through and that the failed detach left
  // no trace in the result.
  EXPECT_EQ(ejected.error()->domain(), result.error()->domain());
  EXPECT_EQ(ejected.error()->code(), result.error()->code());
}

// Detach exits with 16 in both runs. In the first the eject succeeds, so the whole unpack
// succeeds; in the second the eject exits with 2, and its error is the result.
TEST_F(VXDMGCompressorTests, AFailedDetachIsFollowedByAnEjectWhoseOutcomeCounts) {
  std::ofstream(volume() / "a") << "a";
  tools_.answer("hdiutil", "detach", {.status = 16});
  ASSERT_TRUE(compressor()->decompressFileAtPath("image.dmg", destination().string()));
  EXPECT_EQ(calls(), (std::vector<Arguments>{attachCall(), releaseCall("detach"), releaseCall("eject")}));

  tools_.answer("hdiutil", "eject", {.status = 2});
  // Without this the copy would collide with the file from the first run, and the case of a good
  // copy followed by a failed eject would not be covered.
  fs::remove(destination() / "a");
  const auto result = compressor()->decompressFileAtPath("image.dmg", destination().string());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error()->localizedDescription(), "Failed to eject DMG Bundle. Exit Code: 2");
}

// Tries a mount point that is a plain file and one that does not exist; both must give the same
// message and still be detached by the reported path.
TEST_F(VXDMGCompressorTests, AMountPointThatIsNoFolderFailsAndTheImageIsStillDetached) {
  std::ofstream(tools_.folder() / "file") << "f";
  for (const auto& mountPoint : {(tools_.folder() / "file").string(), (tools_.folder() / "missing").string()}) {
    mountAt(mountPoint);
    // Calls add up over the loop, so each round is measured from the count before it: one attach
    // and one detach make two more.
    const auto before = calls().size();
    const auto result = compressor()->decompressFileAtPath("image.dmg", destination().string());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error()->localizedDescription(), "Mount Point does not exist");
    const auto after = calls();
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after.back(), (Arguments{"detach", mountPoint, "-force"}));
  }
}

// Without a mount point there is nothing to release, so attach must be the only call. The tool's
// own text is kept as the underlying error.
TEST_F(VXDMGCompressorTests, AFailedAttachIsReportedUnchangedAndNothingIsDetached) {
  tools_.answer("hdiutil", "attach", {.errorOutput = "corrupt image", .status = 1});
  const auto result = compressor()->decompressFileAtPath("image.dmg", destination().string());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error()->localizedDescription(), "Failed to attach DMG Bundle. Exit Code: 1");
  EXPECT_EQ(result.error()->underlyingError()->localizedDescription(), "corrupt image");
  EXPECT_EQ(calls(), (std::vector<Arguments>{attachCall()}));
}

// Goes through selectors alone, as a runtime caller would, for both the options class and the
// compressor.
TEST_F(VXDMGCompressorTests, TheRuntimeMakesACompressorAndNilOptionsAreAnError) {
  const objc::Value optionsClass(&objc::requireClass("VXDMGCompressorOptions"));
  const auto shared = objc::send(optionsClass, "default");
  // The class method must return the same instance each time, which is why the changes below are
  // made on a separate one from init.
  EXPECT_TRUE(identical(shared, objc::send(optionsClass, "default")));
  const auto options = objc::send(optionsClass, "init");
  EXPECT_EQ(objc::send<std::string>(options, "dmgFormat"), "ULFO");
  EXPECT_EQ(objc::send<double>(options, "timeout"), 0.0);
  EXPECT_TRUE(objc::send(options, "volumeName").isNil());
  objc::send(options, "setVolumeName:", "V");
  EXPECT_EQ(objc::send<std::string>(options, "volumeName"), "V");

  const objc::Value cls(&objc::requireClass("VXDMGCompressor"));
  const auto made = objc::send(cls, "initWithOptions:", options);
  EXPECT_TRUE(identical(objc::send(made, "options"), options));
  EXPECT_TRUE(objc::conformsToProtocol(made, "VXCompressor"));
  // Nil options are accepted at creation and surface as an error only when the compressor is first
  // used.
  const auto withoutOptions = objc::send(cls, "initWithOptions:", objc::Value());
  ns::ErrorRef error;
  EXPECT_FALSE(objc::sendWithError<bool>(withoutOptions, "decompressFileAtPath:toDirectoryAtPath:error:", error,
                                         "image.dmg", destination().string()));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "No disk-image compressor options were given.");
  // The expected text is a regular expression, hence the escaped parentheses. The statement runs
  // in a child process, so its death does not end the test run.
  EXPECT_DEATH(objc::send(cls, "init"), "VXDMGCompressor: init\\(\\) has not been implemented");
}

}  // namespace
