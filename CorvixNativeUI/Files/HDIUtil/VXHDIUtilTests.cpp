/*
 * Checks the disk-image operations against a fake hdiutil that records its arguments and gives
 * prepared answers, so no real image is touched. The fixture installs the fake before a test makes
 * its VXHDIUtil, then tests compare the last recorded call or the returned error. Parsing of the
 * attach output is also tested directly, without a process. The remaining tests cover a missing
 * tool and access through the runtime's selectors.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtil.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/FakeTools.h"
#include "testsupport/PropertyListFixtures.h"

namespace {

using Arguments = std::vector<std::string>;

// What the tool prints for a volume mounted at the path.
std::string attachOutputFor(const std::string& mountPoint) {
  // The first entity has no mount point, so each successful attach also shows that the search goes
  // past it.
  return binaryPropertyList(objc::Value(objc::Dictionary{
      {"system-entities",
       objc::Value(objc::Array{objc::Value(objc::Dictionary{{"content-hint", objc::Value("GUID_partition_scheme")}}),
                               objc::Value(objc::Dictionary{{"mount-point", objc::Value(mountPoint)}})})}}));
}

// Gives each test its own fake hdiutil whose "attach" already succeeds with a volume at
// "/Volumes/Image". Tests that need another outcome replace the answer.
class VXHDIUtilTests : public ::testing::Test {
 protected:
  void SetUp() override {
    tools_.add("hdiutil");
    // Only "attach" needs an output, because the other operations ignore what the tool prints and
    // look at how the run ended.
    tools_.answer("hdiutil", "attach", {.output = attachOutputFor("/Volumes/Image")});
  }
  // Made after the fake tool is in place: the tool is looked up when the object is made.
  objc::Ref<VXHDIUtil> tool() const { return VXHDIUtil::make(); }
  // The arguments of the most recent call. With no call yet it gives an empty list, so a
  // comparison fails cleanly where back() on an empty list would be undefined.
  Arguments lastArguments() const {
    const auto calls = tools_.argumentsOfCalls("hdiutil");
    return calls.empty() ? Arguments{} : calls.back();
  }

  FakeTools tools_;
};

// The option objects are changed step by step, so the order of the blocks matters: each
// expectation includes what was set on the same object before it.
TEST_F(VXHDIUtilTests, EachOperationRunsItsExactArguments) {
  const auto hdiutil = tool();
  const auto attach = VXHDIUtilAttachOptions::make();
  const auto attached = hdiutil->attachDMGFileAtPath("/tmp/a.dmg", attach);
  ASSERT_TRUE(attached.has_value()) << attached.error()->localizedDescription();
  EXPECT_EQ((*attached)->mountPoint(), "/Volumes/Image");
  EXPECT_EQ(lastArguments(), (Arguments{"attach", "/tmp/a.dmg", "-plist"}));

  // An empty path counts as unset, so the arguments must equal those of the untouched options
  // above.
  attach->setMountPoint("");
  attach->setMountRandomUnderRootPath("");
  ASSERT_TRUE(hdiutil->attachDMGFileAtPath("/tmp/a.dmg", attach));
  EXPECT_EQ(lastArguments(), (Arguments{"attach", "/tmp/a.dmg", "-plist"}));

  // Pointers to the setters let one loop turn on all six flags.
  for (auto set : {&VXHDIUtilAttachOptions::setNoBrowse, &VXHDIUtilAttachOptions::setNoAutoOpen,
                   &VXHDIUtilAttachOptions::setReadOnly, &VXHDIUtilAttachOptions::setNoVerify,
                   &VXHDIUtilAttachOptions::setNoFileSystemCheck, &VXHDIUtilAttachOptions::setKernel})
    ((*attach).*set)(true);
  // Set in the opposite order to the expected arguments: "-mountrandom" comes first because
  // arguments() decides the order, not the caller.
  attach->setMountPoint("/mnt/point");
  attach->setMountRandomUnderRootPath("/mnt");
  ASSERT_TRUE(hdiutil->attachDMGFileAtPath("/tmp/a.dmg", attach));
  EXPECT_EQ(lastArguments(), (Arguments{"attach", "/tmp/a.dmg", "-plist", "-nobrowse", "-noautoopen", "-readonly",
                                        "-noverify", "-noautofsck", "-kernel", "-mountrandom", "/mnt", "-mountpoint",
                                        "/mnt/point"}));

  const auto detach = VXHDIUtilDetachOptions::make();
  ASSERT_TRUE(hdiutil->detachVolumeAtMountPoint("/Volumes/Image", detach));
  EXPECT_EQ(lastArguments(), (Arguments{"detach", "/Volumes/Image"}));
  // The same options again, now with the flag, which follows the mount point.
  detach->setForce(true);
  ASSERT_TRUE(hdiutil->detachVolumeAtMountPoint("/Volumes/Image", detach));
  EXPECT_EQ(lastArguments(), (Arguments{"detach", "/Volumes/Image", "-force"}));
  ASSERT_TRUE(hdiutil->ejectVolumeAtMountPoint("/Volumes/Image", VXHDIUtilEjectOptions::make()));
  EXPECT_EQ(lastArguments(), (Arguments{"eject", "/Volumes/Image"}));

  const auto create = VXHDIUtilCreateOptions::make();
  // No name and an empty name both fall back to the source folder: "/src/b.c" gives the volume
  // name "b".
  for (const auto& name : {std::optional<std::string>(), std::optional<std::string>("")}) {
    create->setVolumeName(name);
    ASSERT_TRUE(hdiutil->createDMGAtPath("/tmp/out.dmg", "/src/b.c", create));
    EXPECT_EQ(lastArguments(),
              (Arguments{"create", "-volname", "b", "-srcfolder", "/src/b.c", "-ov", "-format", "ULFO", "/tmp/out.dmg"}));
  }
  // A given name wins over the folder's, so "Foo" does not appear. The source path keeps its
  // trailing slash, and a relative target without a leading dash stays as it is.
  create->setVolumeName("Disk");
  create->setDmgFormat(VXHDIUtil::dmgFormatUdif);
  ASSERT_TRUE(hdiutil->createDMGAtPath("out.dmg", "/src/Foo.plugin/", create));
  EXPECT_EQ(lastArguments(),
            (Arguments{"create", "-volname", "Disk", "-srcfolder", "/src/Foo.plugin/", "-ov", "-format", "UDRO", "out.dmg"}));
}

// A path that begins with a dash would be read by the tool as an option, so "./" is put in front,
// which names the same file.
TEST_F(VXHDIUtilTests, PathsThatLookLikeOptionsArePassedAsRelativePaths) {
  const auto hdiutil = tool();
  const auto attach = VXHDIUtilAttachOptions::make();
  attach->setMountPoint("-mnt");
  attach->setMountRandomUnderRootPath("-root");
  ASSERT_TRUE(hdiutil->attachDMGFileAtPath("-a.dmg", attach));
  EXPECT_EQ(lastArguments(), (Arguments{"attach", "./-a.dmg", "-plist", "-mountrandom", "./-root", "-mountpoint", "./-mnt"}));
  // The sharpest case: left alone, this mount point would be taken for the "-force" flag, and the
  // tool would get no mount point.
  ASSERT_TRUE(hdiutil->detachVolumeAtMountPoint("-force", VXHDIUtilDetachOptions::make()));
  EXPECT_EQ(lastArguments(), (Arguments{"detach", "./-force"}));
  ASSERT_TRUE(hdiutil->ejectVolumeAtMountPoint("-v", VXHDIUtilEjectOptions::make()));
  EXPECT_EQ(lastArguments(), (Arguments{"eject", "./-v"}));
  // The volume name derived from "-src" keeps its dash, since "./" belongs to paths only; the same
  // text as source folder becomes "./-src".
  ASSERT_TRUE(hdiutil->createDMGAtPath("-o.dmg", "-src", VXHDIUtilCreateOptions::make()));
  EXPECT_EQ(lastArguments(), (Arguments{"create", "-volname", "-src", "-srcfolder", "./-src", "-ov", "-format", "ULFO", "./-o.dmg"}));
}

// The same failure is run through attach and create, to show that only the prefix differs between
// operations.
TEST_F(VXHDIUtilTests, AFailedRunNamesTheStepTheExitCodeAndStandardError) {
  const auto hdiutil = tool();
  // The second case has no error text. "N/A" can only appear if the process result reports empty
  // standard error as no value, not as an empty string.
  const struct {
    std::string errorOutput;
    std::string underlying;
  } cases[] = {{"hdiutil: attach failed - no such file", "hdiutil: attach failed - no such file"}, {"", "N/A"}};
  for (const auto& c : cases) {
    tools_.answer("hdiutil", "attach", {.errorOutput = c.errorOutput, .status = 1});
    tools_.answer("hdiutil", "create", {.errorOutput = c.errorOutput, .status = 1});
    const auto attached = hdiutil->attachDMGFileAtPath("/tmp/a.dmg", VXHDIUtilAttachOptions::make());
    ASSERT_FALSE(attached.has_value());
    EXPECT_EQ(attached.error()->localizedDescription(), "Failed to attach DMG Bundle. Exit Code: 1");
    // The tool's exit status doubles as the error's code, while the underlying error, which only
    // carries text, has code 0.
    EXPECT_EQ(attached.error()->code(), 1);
    EXPECT_EQ(attached.error()->domain(), vx_frameworkErrorDomain());
    ASSERT_NE(attached.error()->underlyingError(), nullptr);
    EXPECT_EQ(attached.error()->underlyingError()->localizedDescription(), c.underlying);
    EXPECT_EQ(attached.error()->underlyingError()->code(), 0);
    const auto created = hdiutil->createDMGAtPath("/tmp/a.dmg", "/src", VXHDIUtilCreateOptions::make());
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error()->localizedDescription(), "Failed to create DMG Bundle. Exit Code: 1");
  }
  // Different statuses for the two operations show that the code is taken from the run and is not
  // a fixed number.
  tools_.answer("hdiutil", "detach", {.status = 16});
  tools_.answer("hdiutil", "eject", {.status = 2});
  EXPECT_EQ(hdiutil->detachVolumeAtMountPoint("/v", VXHDIUtilDetachOptions::make()).error()->localizedDescription(),
            "Failed to detach DMG Bundle. Exit Code: 16");
  EXPECT_EQ(hdiutil->ejectVolumeAtMountPoint("/v", VXHDIUtilEjectOptions::make()).error()->code(), 2);
}

// Both cases run into the time-out and differ only in how the tool ends when asked to stop. Code 3
// must hide the time-out; code 0 leaves it as the only sign of failure.
TEST_F(VXHDIUtilTests, TheExitCodeBeatsTheTimeOutAndACleanTimeOutIsItsOwnError) {
  const struct {
    const char* onTermination;
    const char* expected;
    std::int64_t code;
  } cases[] = {
      {"exit 3", "Failed to attach DMG Bundle. Exit Code: 3", 3},
      {"exit 0", "Failed to attach DMG Bundle. A timeout occurred while waiting for hdiutil.", 0},
  };
  // The script sleeps in the background and waits, because a shell runs its trap only after a
  // foreground command has ended, whereas a signal interrupts "wait" at once.
  for (const auto& c : cases) {
    // Waits for the termination request, then ends as the case says.
    tools_.script("hdiutil", std::string("trap '") + c.onTermination + "' TERM\nwhile :; do sleep 1 & wait $!; done");
    const auto options = VXHDIUtilAttachOptions::make();
    // Shorter than the script's one-second sleep, and the script never ends by itself, so the
    // limit is sure to be reached.
    options->setTimeout(0.2);
    const auto attached = tool()->attachDMGFileAtPath("/tmp/a.dmg", options);
    ASSERT_FALSE(attached.has_value());
    EXPECT_EQ(attached.error()->localizedDescription(), c.expected);
    EXPECT_EQ(attached.error()->code(), c.code);
  }
}

// Calls the static parser directly, so neither the fixture nor a fake tool is needed.
TEST(VXHDIUtilOutputTests, TheFirstStringMountPointWinsAndEveryOtherOutputIsWrapped) {
  const auto entities = [](objc::Array list) {
    return binaryPropertyList(objc::Value(objc::Dictionary{{"system-entities", objc::Value(std::move(list))}}));
  };
  // Takes a value of any kind, so that numbers and booleans can stand where a string is expected.
  const auto entity = [](objc::Value mountPoint) {
    return objc::Value(objc::Dictionary{{"mount-point", std::move(mountPoint)}});
  };
  const objc::Value none(objc::Dictionary{{"dev-entry", objc::Value("/dev/disk4")}});
  // In the first row the entity without the key and the one holding 7 are passed over, and
  // "/Volumes/B" wins over the later "/Volumes/C". Further down, a valid "/Volumes/B" is still
  // refused because a plain text entity follows it.
  const struct {
    std::optional<std::string> output;
    std::string expected;  // the mount point, or the underlying error's description
    // Needed because the expected text alone does not tell a mount point from an error's
    // description.
    bool found;
  } cases[] = {
      {entities({none, entity(objc::Value(7)), entity(objc::Value("/Volumes/B")), entity(objc::Value("/Volumes/C"))}),
       "/Volumes/B", true},
      {entities({entity(objc::Value("")), entity(objc::Value("/Volumes/B"))}), "", true},
      {xmlPropertyList("<dict><key>system-entities</key><array><dict><key>mount-point</key><string>/Volumes/X</string>"
                       "</dict></array></dict>"),
       "/Volumes/X", true},
      {std::nullopt, "Failed to attach DMG Bundle. No output returned from hdiutil.", false},
      {binaryPropertyList(objc::Value(objc::Array{})), "Failed to parse output from hdiutil.", false},
      {binaryPropertyList(objc::Value(objc::Dictionary{})),
       "Failed to parse hdiutil output (system-entities missing or empty).", false},
      {entities({}), "Failed to parse hdiutil output (system-entities missing or empty).", false},
      {entities({entity(objc::Value("/Volumes/B")), objc::Value("text")}),
       "Failed to parse hdiutil output (system-entities missing or empty).", false},
      {binaryPropertyList(objc::Value(objc::Dictionary{{"system-entities", objc::Value("x")}})),
       "Failed to parse hdiutil output (system-entities missing or empty).", false},
      {entities({none, entity(objc::Value(true))}), "Failed to parse hdiutil output (mount-point missing or empty).",
       false},
  };
  for (const auto& c : cases) {
    // Stays unset when the case has no output, which the parser reports differently from bytes it
    // cannot use.
    std::optional<ns::Data> data;
    if (c.output) data = ns::Data(std::vector<std::uint8_t>(c.output->begin(), c.output->end()));
    const auto mountPoint = VXHDIUtil::mountPointInAttachOutput(data, "domain");
    if (c.found) {
      ASSERT_TRUE(mountPoint.has_value()) << c.expected;
      EXPECT_EQ(*mountPoint, c.expected);
      continue;
    }
    ASSERT_FALSE(mountPoint.has_value()) << c.expected;
    // The outer error is the same for every failing row; the particular reason is found only
    // underneath it.
    EXPECT_EQ(mountPoint.error()->localizedDescription(), "Failed to attach DMG Bundle. Failed to parse output from hdiutil.");
    EXPECT_EQ(mountPoint.error()->domain(), "domain");
    EXPECT_EQ(mountPoint.error()->code(), 0);
    ASSERT_NE(mountPoint.error()->underlyingError(), nullptr);
    EXPECT_EQ(mountPoint.error()->underlyingError()->localizedDescription(), c.expected);
  }
  // Output that is no property list at all carries the parser's own error.
  const std::string garbage = "<plist><dict><key>system-entities";
  const auto parsed = VXHDIUtil::mountPointInAttachOutput(ns::Data(std::vector<std::uint8_t>(garbage.begin(), garbage.end())), "d");
  ASSERT_FALSE(parsed.has_value());
  ASSERT_NE(parsed.error()->underlyingError(), nullptr);
  EXPECT_EQ(parsed.error()->underlyingError()->domain(), "NSCocoaErrorDomain");
}

// The same wrapping seen through a whole attach: the run itself succeeds, yet the operation fails
// because its output names no mount point.
TEST_F(VXHDIUtilTests, AttachOutputThatCannotBeReadIsWrapped) {
  tools_.answer("hdiutil", "attach", {.output = "not a property list"});
  const auto attached = tool()->attachDMGFileAtPath("/tmp/a.dmg", VXHDIUtilAttachOptions::make());
  ASSERT_FALSE(attached.has_value());
  EXPECT_EQ(attached.error()->localizedDescription(), "Failed to attach DMG Bundle. Failed to parse output from hdiutil.");
}

TEST(VXHDIUtilMissingToolTests, WithoutTheToolEveryOperationFailsWithTheStartError) {
  // With an empty folder as the whole "PATH", the lookup finds nothing even on a Mac that has
  // hdiutil. The variable must be set before the object is made, because the path is not looked up
  // again.
  const TemporaryFolder empty;
  const ScopedEnvironmentVariable path("PATH", empty.path().c_str());
  const auto hdiutil = VXHDIUtil::make();
  EXPECT_EQ(hdiutil->toolPath(), std::nullopt);
  const auto attached = hdiutil->attachDMGFileAtPath("/tmp/a.dmg", VXHDIUtilAttachOptions::make());
  ASSERT_FALSE(attached.has_value());
  EXPECT_EQ(attached.error()->localizedDescription(),
            "Disk images are not available on this system: no hdiutil tool was found.");
  // The start error is passed on unchanged, so nothing lies underneath it and no "Failed to
  // attach" prefix appears.
  EXPECT_EQ(attached.error()->underlyingError(), nullptr);
  const std::string sentence = attached.error()->localizedDescription();
  EXPECT_EQ(hdiutil->detachVolumeAtMountPoint("/v", VXHDIUtilDetachOptions::make()).error()->localizedDescription(), sentence);
  EXPECT_EQ(hdiutil->ejectVolumeAtMountPoint("/v", VXHDIUtilEjectOptions::make()).error()->localizedDescription(), sentence);
  EXPECT_EQ(hdiutil->createDMGAtPath("/a.dmg", "/src", VXHDIUtilCreateOptions::make()).error()->localizedDescription(), sentence);
}

// Goes through selectors only, as runtime callers do, so a misspelled or missing registration
// shows up here.
TEST_F(VXHDIUtilTests, TheRuntimeReachesTheToolItsOptionsAndTheSharedObjects) {
  const objc::Value cls(&objc::requireClass("VXHDIUtil"));
  EXPECT_TRUE(identical(objc::send(cls, "shared"), objc::send(cls, "shared")));
  const std::pair<const char*, const char*> formats[] = {
      {"defaultMountPoint", "/Volumes"}, {"dmgFormatUdif", "UDRO"},     {"dmgFormatUdifAdc", "UDCO"},
      {"dmgFormatUdifZlib", "UDZO"},     {"dmgFormatUdifLzfse", "ULFO"}, {"dmgFormatUdifLzma", "ULMO"},
      {"dmgFormatUdifBzip2", "UDBZ"},
  };
  for (const auto& [selector, value] : formats) EXPECT_EQ(objc::send<std::string>(cls, selector), value) << selector;

  // The attach options are left out because they register no "default".
  for (const char* name : {"VXHDIUtilDetachOptions", "VXHDIUtilEjectOptions", "VXHDIUtilCreateOptions"}) {
    const objc::Value options(&objc::requireClass(name));
    const auto shared = objc::send(options, "default");
    EXPECT_TRUE(identical(shared, objc::send(options, "default"))) << name;
    // A change made through one reference must be visible when "default" is asked for again, which
    // shows that no copy is handed out.
    objc::send(shared, "setTimeout:", 4.5);
    EXPECT_EQ(objc::send<double>(objc::send(options, "default"), "timeout"), 4.5) << name;
    // Put back to 0, because the shared object outlives this test and would carry 4.5 seconds into
    // later ones.
    objc::send(shared, "setTimeout:", 0.0);
    EXPECT_EQ(objc::send<double>(objc::send(options, "init"), "timeout"), 0.0) << name;
  }
  EXPECT_FALSE(objc::send<bool>(objc::send(objc::Value(&objc::requireClass("VXHDIUtilDetachOptions")), "default"), "force"));
  const auto create = objc::send(objc::Value(&objc::requireClass("VXHDIUtilCreateOptions")), "init");
  EXPECT_EQ(objc::send<std::string>(create, "dmgFormat"), "ULFO");
  EXPECT_TRUE(objc::send(create, "volumeName").isNil());

  const auto attach = objc::send(objc::Value(&objc::requireClass("VXHDIUtilAttachOptions")), "init");
  objc::send(attach, "setNoBrowse:", true);
  // A new object rather than the shared one, whose tool path dates from its first use and may not
  // be this test's fake.
  const auto hdiutil = objc::send(cls, "init");
  ns::ErrorRef error;
  const auto result = objc::sendWithError(hdiutil, "attachDMGFileAtPath:options:error:", error, "/tmp/a.dmg", attach);
  ASSERT_EQ(error, nullptr);
  EXPECT_EQ(objc::send<std::string>(result, "mountPoint"), "/Volumes/Image");
  EXPECT_EQ(lastArguments(), (Arguments{"attach", "/tmp/a.dmg", "-plist", "-nobrowse"}));

  // An operation without a value answers with a boolean here: false, with the reason in the error.
  // The nil options are refused before a process starts.
  const auto nilOptions = objc::sendWithError(hdiutil, "detachVolumeAtMountPoint:options:error:", error, "/v", objc::Value());
  EXPECT_FALSE(nilOptions.boolValue());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "No disk-image tool options were given.");
}

// Sending "init" stops the process, so the check runs in a child process. The expected text is a
// regular expression, hence the escaped parentheses.
TEST(VXHDIUtilDeathTests, AnAttachResultIsMadeByAttachOnly) {
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXHDIUtilAttachResult")), "init"),
               "VXHDIUtilAttachResult: init\\(\\) has not been implemented");
}

}  // namespace
