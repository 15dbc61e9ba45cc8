/*
 * Exercises the loader against fake application bundles laid out on disk, calling it both directly
 * and through runtime messages. A test builds a folder of bundles with FakeOnePasswordApps, gives
 * them version texts and frameworks, then checks the answer, the error and which libraries the
 * process now holds. Bundle choice and version checks only read the folder, while the load tests
 * change the process. Checks that a class is absent or that allFrameworksLoaded is false therefore
 * hold only where no earlier load has succeeded.
 */
#include "OnePasswordKit/Loader/OPKLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordApp.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"

// What a load changes is process-wide and never undone; CTest runs every test in a process of its own.
namespace {

// The full set placed in a bundle. One test takes a single name out of a copy to see that the
// others still load.
const std::vector<std::string> allRuntimeLibraries = {
    "libswiftCore.dylib",       "libswiftDarwin.dylib",      "libswiftObjectiveC.dylib", "libswiftDispatch.dylib",
    "libswiftCoreFoundation.dylib", "libswiftIOKit.dylib",   "libswiftXPC.dylib",        "libswiftos.dylib",
    "libswiftCoreGraphics.dylib", "libswiftFoundation.dylib", "libswiftMetal.dylib",     "libswiftCoreImage.dylib",
    "libswiftCoreData.dylib",   "libswiftQuartzCore.dylib",  "libswiftAppKit.dylib",     "libswiftSwiftOnoneSupport.dylib"};

objc::Ref<ns::URL> urlOf(const std::filesystem::path& path) { return ns::URL::fileURLWithPath(path); }

// Collects system-log lines for the test's life.
class SystemLogLines {
 public:
  // The sink captures this object's address, so the object must stay in place while the sink is
  // installed; the mutex member already rules out copying and moving. The lock lets a line arrive
  // from another thread while a test reads.
  SystemLogLines() {
    ns::setSystemLogSink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  // Replaces the sink that points at this object, so a line logged later cannot reach a destroyed
  // one.
  ~SystemLogLines() { ns::setSystemLogSink(nullptr); }
  // Returns a copy made under the lock, so the caller can go through it while new lines still
  // arrive.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  // Mutable because lines() is const and still has to lock.
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Overrides the process's system version for one scope. The old version is read in the initializer
// list, before the body replaces it, and the destructor puts it back, so one case's system does
// not leak into the next.
class ScopedSystemVersion {
 public:
  explicit ScopedSystemVersion(ns::OperatingSystemVersion version)
      : old_(ns::ProcessInfo::processInfo().operatingSystemVersion()) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(version);
  }
  ~ScopedSystemVersion() { ns::ProcessInfo::processInfo().setOperatingSystemVersion(old_); }

 private:
  ns::OperatingSystemVersion old_;
};

// Checks the two edges of the parse: where the run of digits ends and where it stops fitting.
// 18446744073709551615 is the largest 64-bit value; the next number up, and a far longer one, both
// give that same value instead of wrapping round to a small one.
TEST(OPKLoaderTests, TheVersionNumberIsTheLeadingRunOfDigits) {
  constexpr auto most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* text;
    std::optional<std::uint64_t> number;
  };
  // Leading zeros are part of the run, so "0007b" gives 7. A space, a sign or a byte outside ASCII
  // in front means there is no leading digit, hence nothing rather than 0.
  for (const auto& c : {Case{"7.6", 7}, Case{"10.2", 10}, Case{"8", 8}, Case{"70300000", 70300000}, Case{"0007b", 7},
                        Case{"18446744073709551615", most}, Case{"18446744073709551616", most},
                        Case{"99999999999999999999999999.1", most}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
                        Case{" 7", std::nullopt}, Case{"-7", std::nullopt}, Case{"\xd9\xa7", std::nullopt}}) {
    EXPECT_EQ(leadingVersionNumber(c.text), c.number) << c.text;
  }
}

TEST(OPKLoaderTests, DigitsOnlyMeansDecimalDigitsOfAnyScript) {
  struct Case {
    const char* text;
    bool digitsOnly;
  };
  // The empty text passes because it holds no offending character. The byte 0xff never occurs in
  // valid UTF-8, so a malformed text fails even after a good digit.
  for (const auto& c : {Case{"", true}, Case{"0123456789", true}, Case{"\xd9\xa1\xd9\xa2", true}, Case{"12a", false},
                        Case{" 1", false}, Case{"1.5", false}, Case{"\xc2\xbd", false}, Case{"1\xff", false}}) {
    EXPECT_EQ(OPKLoader::doesContainDigitsOnly(c.text), c.digitsOnly) << c.text;
    // The same question as a class message, which also covers the registered selector and the
    // conversion of its argument and result.
    EXPECT_EQ(objc::send<bool>(objc::getClass("OPKLoader"), "doesContainDigitsOnly:", c.text), c.digitsOnly) << c.text;
  }
}

// Each case is a folder of bundles and the one that must be chosen, null meaning that nothing may
// be chosen. An App Store copy whose version starts with 8 or more does not just lose its turn: it
// ends the search, so an older bundle beside it is not offered either.
TEST(OPKLoaderTests, TheBundleIsChosenInItsOrderAndANewerAppStoreCopyEndsTheSearch) {
  struct Bundle {
    const char* name;
    std::optional<std::string> version;
  };
  struct Case {
    const char* what;
    std::vector<Bundle> bundles;
    const char* chosen;
  };
  // The version is compared as a number, not as text: "10.2" gives 10, which is above 7, although
  // the character 1 sorts before 7. The huge version becomes the largest 64-bit number and so also
  // counts as newer. A version that is empty, wordy, not text or absent gives no number, and the
  // copy is then accepted.
  const Case cases[] = {
      {"empty folder", {}, nullptr},
      {"7 before the App Store copy, whose version is not read", {{"1Password.app", "<string>8.0</string>"}, {"1Password 7.app", {}}}, "1Password 7.app"},
      {"6 before 5", {{"1Password 6.app", {}}, {"1Password 5.app", {}}}, "1Password 6.app"},
      {"App Store copy at 8", {{"1Password.app", "<string>8.0.1</string>"}}, nullptr},
      {"App Store copy at 7", {{"1Password.app", "<string>7.9</string>"}}, "1Password.app"},
      {"App Store copy at 10.2", {{"1Password.app", "<string>10.2</string>"}}, nullptr},
      {"App Store copy with a huge version", {{"1Password.app", "<string>123456789012345678901234567890</string>"}}, nullptr},
      {"App Store copy with an empty version", {{"1Password.app", "<string></string>"}}, "1Password.app"},
      {"App Store copy whose version has no number", {{"1Password.app", "<string>beta</string>"}}, "1Password.app"},
      {"App Store copy whose version is not text", {{"1Password.app", "<integer>9</integer>"}}, "1Password.app"},
      {"App Store copy without Info.plist", {{"1Password.app", {}}}, "1Password.app"},
      {"App Store copy at 8 hides 5", {{"1Password.app", "<string>8</string>"}, {"1Password 5.app", {}}}, nullptr},
      {"5 before 4", {{"1Password 4.app", {}}, {"1Password 5.app", {}}}, "1Password 5.app"},
      {"4 alone", {{"1Password 4.app", {}}}, "1Password 4.app"},
      {"8 takes no part", {{"1Password 8.app", {}}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that only this case's bundles can be found.
    FakeOnePasswordApps apps;
    for (const auto& bundle : c.bundles) apps.addBundle(bundle.name, bundle.version);
    const auto chosen = OPKLoader::sharedLoader()->validOnePasswordAppBundleURL();
    if (!c.chosen) {
      // The message is evaluated only when the check fails, which is when chosen is set, so the
      // dereference does not meet null.
      EXPECT_FALSE(chosen) << chosen->absoluteString();
      continue;
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path(), (apps.applications() / c.chosen).string());
  }
}

// The URL getters only put a name on the applications folder: the loop runs before any bundle has
// been added and still expects a URL from each selector.
TEST(OPKLoaderTests, BundleURLsNameTheApplicationsFolderWhetherOrNotTheyExist) {
  FakeOnePasswordApps apps;
  const auto loader = objc::send(objc::getClass("OPKLoader"), "sharedLoader");
  struct Case {
    const char* selector;
    const char* name;
  };
  for (const auto& c : {Case{"onePasswordAppStoreAppBundleURL", "1Password.app"}, Case{"onePassword8AppBundleURL", "1Password 8.app"},
                        Case{"onePassword7AppBundleURL", "1Password 7.app"}, Case{"onePassword6AppBundleURL", "1Password 6.app"},
                        Case{"onePassword5AppBundleURL", "1Password 5.app"}, Case{"onePassword4AppBundleURL", "1Password 4.app"}}) {
    const auto url = objc::send<objc::Ref<ns::URL>>(loader, c.selector);
    ASSERT_TRUE(url) << c.selector;
    EXPECT_EQ(url->path(), (apps.applications() / c.name).string()) << c.selector;
  }
  const auto bundle = apps.addBundle("1Password 7.app", "<string>7.6</string>");
  EXPECT_EQ(objc::send<std::string>(loader, "versionStringOfAppBundleAtURL:", urlOf(bundle)), "7.6");
  EXPECT_TRUE(objc::send(loader, "versionStringOfAppBundleAtURL:", urlOf(apps.applications() / "none.app")).isNil());
  // A web address names no bundle on disk, so it answers nil just as a missing folder does.
  EXPECT_TRUE(objc::send(loader, "versionStringOfAppBundleAtURL:", ns::URL::withString("https://example.com/")).isNil());
  // A damaged Info.plist means no version.
  FakeOnePasswordApps::write(bundle / "Contents" / "Info.plist", "<plist><dict><key>CFBundleVersion");
  EXPECT_FALSE(OPKLoader::sharedLoader()->versionStringOfAppBundle(urlOf(apps.addBundle("Damaged.app"))));
}

// Runtime libraries are needed when either condition holds: the version number is below 70300000,
// or the system is older than 10.14.4. Both must be met to do without them.
TEST(OPKLoaderTests, RuntimeLibrariesAreNeededBelowTheBundlingVersionOrOnOlderSystems) {
  struct Case {
    std::optional<std::string> version;
    ns::OperatingSystemVersion system;
    bool needed;
  };
  // The pairs sit on each side of both limits. 70299999 needs the libraries even on 14.0.0, and
  // 70300000 needs them on 10.14.3 but not on 10.14.4. "7.6.1" counts as 7, far below the limit,
  // so it needs them too. A text without a number, or no version at all, is treated as below the
  // limit.
  const Case cases[] = {
      {"<string>70299999</string>", {10, 15, 0}, true},   {"<string>70299999</string>", {14, 0, 0}, true},
      {"<string>70300000</string>", {10, 14, 4}, false},  {"<string>70300000</string>", {10, 14, 3}, true},
      {"<string>80000000</string>", {11, 0, 0}, false},   {"<string>7.6.1</string>", {14, 0, 0}, true},
      {"<string>beta</string>", {14, 0, 0}, true},        {"<string></string>", {14, 0, 0}, true},
      {std::nullopt, {14, 0, 0}, true},
  };
  for (const auto& c : cases) {
    FakeOnePasswordApps apps;
    // Has to be in place before the loader is asked, since the answer depends on the system
    // version at that moment.
    ScopedSystemVersion system(c.system);
    const auto bundle = apps.addBundle("1Password 7.app", c.version);
    EXPECT_EQ(objc::send<bool>(OPKLoader::sharedLoader(), "shouldAttemptLoadingSwiftLibrariesWithAppBundleURL:", urlOf(bundle)),
              c.needed)
        << c.version.value_or("no version") << " on " << c.system.majorVersion << "." << c.system.minorVersion << "."
        << c.system.patchVersion;
  }
}

// Loads through a fresh loader object and then asks others, to show that the result belongs to the
// process and not to the object that did the work.
TEST(OPKLoaderTests, AFullLoadSetsTheProcessWideStateAndLeavesRuntimeLibrariesAlone) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  const auto runtime = FakeOnePasswordApps::addRuntimeLibraries(bundle, allRuntimeLibraries);
  // These two checks give the later ones their meaning: the flag and the class must be absent
  // before the load, or finding them afterwards would prove nothing.
  EXPECT_FALSE(OPKLoader::sharedLoader()->allFrameworksLoaded());
  EXPECT_FALSE(objc::getClass("OPItem"));

  ns::ErrorRef error;
  const auto loader = objc::send(objc::getClass("OPKLoader"), "new");
  EXPECT_TRUE(objc::sendWithError<bool>(loader, "loadOnePasswordFrameworksAtAppBundleURL:withError:", error, urlOf(bundle)));
  // Still null because no step failed on the way; a success alone would not have cleared an error.
  EXPECT_FALSE(error);
  for (const char* name : {"OPProfile", "OPCategory", "OPItem", "OPLoginField", "OPFieldSection", "OPItemAttachment",
                           "B5UserAccount", "OPSymmetricKey", "B5VaultAccess"})
    EXPECT_TRUE(objc::getClass(name)) << name;
  // The libraries are in the bundle but must stay unloaded: 70600000 is above the limit of
  // 70300000. The test sets no system version, so this also relies on the process reporting
  // 10.14.4 or later.
  for (const auto& library : runtime) EXPECT_FALSE(FakeOnePasswordApps::isLoaded(library)) << library;

  // Whichever loader object is asked.
  EXPECT_TRUE(objc::send<bool>(OPKLoader::sharedLoader(), "allFrameworksLoaded"));
  EXPECT_TRUE(objc::send<bool>(objc::send(objc::getClass("OPKLoader"), "new"), "allFrameworksLoaded"));
  const auto loaded = objc::send<objc::Ref<ns::URL>>(OPKLoader::sharedLoader(), "loadedAppBundleURL");
  ASSERT_TRUE(loaded);
  // Compared by value, as the URL built here is a different object from the one given to the load.
  EXPECT_TRUE(loaded->isEqual(objc::Value(urlOf(bundle))));
  EXPECT_TRUE(identical(objc::send(objc::getClass("OPKLoader"), "sharedLoader"), objc::Value(OPKLoader::sharedLoader())));
}

// Version 60000000 is below the limit, so the runtime libraries are wanted on any system. One of
// them is missing, which must neither stop the others nor fail the load, yet its error stays
// behind because a success does not clear it.
TEST(OPKLoaderTests, NeededRuntimeLibrariesLoadAndAnEarlierFailureStaysInTheError) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 6.app", "<string>60000000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  std::vector<std::string> present = allRuntimeLibraries;
  std::erase(present, "libswiftXPC.dylib");
  const auto runtime = FakeOnePasswordApps::addRuntimeLibraries(bundle, present);

  ns::ErrorRef error;
  // A true result and a set error go together here, so callers have to judge by the result, not by
  // whether an error is present.
  EXPECT_TRUE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(urlOf(bundle), &error));
  for (const auto& library : runtime) EXPECT_TRUE(FakeOnePasswordApps::isLoaded(library)) << library;
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), ns::POSIXErrorDomain);
  // The code is 0 for a failure that the dynamic loader words itself; the file name can be found
  // only in the description.
  EXPECT_EQ(error->code(), 0);
  EXPECT_NE(error->localizedDescription().find("libswiftXPC.dylib"), std::string::npos) << error->localizedDescription();
  EXPECT_TRUE(OPKLoader::sharedLoader()->allFrameworksLoaded());
}

// OnePasswordCore and OnePasswordDataModel exist only under their "-Mac" names, so the try at each
// plain name has to fail before the second form is loaded.
TEST(OPKLoaderTests, TheDashMacFormIsLoadedWhenThePlainOneIsMissing) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  for (const char* name : {"AgileLibrary", "XPlatformCore", "OnePasswordGeneratedCode", "OnePasswordDatabase"})
    FakeOnePasswordApps::addFramework(bundle, name);
  const auto core = FakeOnePasswordApps::addFramework(bundle, "OnePasswordCore-Mac", "OnePasswordCore");
  const auto model = FakeOnePasswordApps::addFramework(bundle, "OnePasswordDataModel-Mac", "OnePasswordDataModel");
  ns::ErrorRef error;
  EXPECT_TRUE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(urlOf(bundle), &error));
  EXPECT_TRUE(FakeOnePasswordApps::isLoaded(core));
  EXPECT_TRUE(FakeOnePasswordApps::isLoaded(model));
  // The plain forms' failures stay in the error of a load that succeeded.
  ASSERT_TRUE(error);
  // A later failure replaces an earlier one, so the text left over is the one about
  // OnePasswordDataModel and not the one about OnePasswordCore.
  EXPECT_NE(error->localizedDescription().find("OnePasswordDataModel.framework"), std::string::npos);
}

// XPlatformCore is the optional framework: its absence costs one log line and nothing else. The
// two rounds differ only in whether the caller offers a place for the error.
TEST(OPKLoaderTests, AMissingXPlatformCoreIsLoggedWithTheLoadersTextAndDoesNotFailTheLoad) {
  // One bundle loaded twice: a second copy of the frameworks would define their symbols again.
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  std::filesystem::remove_all(bundle / "Contents/Frameworks/XPlatformCore.framework");
  for (const bool withErrorPlace : {true, false}) {
    SCOPED_TRACE(withErrorPlace);
    SystemLogLines log;
    ns::ErrorRef error;
    EXPECT_TRUE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(urlOf(bundle), withErrorPlace ? &error : nullptr));
    const auto lines = log.lines();
    // Exactly one line for each load, so the other frameworks must load without logging.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Failed to load XPlatformCore.framework.\n")) << lines[0];
    if (withErrorPlace) {
      ASSERT_TRUE(error);
      EXPECT_EQ(lines[0], "Failed to load XPlatformCore.framework.\n" + error->localizedDescription());
      // The text names the plain form, unlike the missing database framework, whose last failure
      // is about the "-Mac" form.
      EXPECT_NE(lines[0].find((bundle / "Contents/Frameworks/XPlatformCore.framework/XPlatformCore").string()),
                std::string::npos);
    } else {
      // With no place for an error the loader has no description to repeat, and the line ends in a
      // fixed "N/A".
      EXPECT_EQ(lines[0], "Failed to load XPlatformCore.framework.\nN/A");
    }
  }
}

// Unlike XPlatformCore, the database framework is required, so its absence turns the whole load
// into a failure.
TEST(OPKLoaderTests, AMissingDatabaseFrameworkFailsWithTheLoadersOwnText) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  std::filesystem::remove_all(bundle / "Contents/Frameworks/OnePasswordDatabase.framework");
  ns::ErrorRef error;
  EXPECT_FALSE(objc::sendWithError<bool>(OPKLoader::sharedLoader(), "loadOnePasswordFrameworksAtAppBundleURL:withError:",
                                         error, urlOf(bundle)));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), ns::POSIXErrorDomain);
  EXPECT_EQ(error->code(), 0);
  // The last failure: the "-Mac" form, as the dynamic loader words it.
  const std::string path = (bundle / "Contents/Frameworks/OnePasswordDatabase-Mac.framework/OnePasswordDatabase-Mac").string();
  // The wording is that of the GNU C library's dynamic loader, so this exact comparison is tied to
  // that platform.
  EXPECT_EQ(error->localizedDescription(), path + ": cannot open shared object file: No such file or directory");
  // The flag and the URL stay unset after a failed load, even though the bundle held the other
  // frameworks.
  EXPECT_FALSE(OPKLoader::sharedLoader()->allFrameworksLoaded());
  EXPECT_FALSE(OPKLoader::sharedLoader()->loadedAppBundleURL());
}

TEST(OPKLoaderTests, AFileThatIsNoLibraryFailsWithTheLoadersText) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  const auto frameworks = bundle / "Contents" / "Frameworks";
  // The file must be longer than an ELF header, which takes 64 bytes on a 64-bit system. With 200
  // bytes the dynamic loader reads a whole header and rejects its contents; a shorter file would
  // be refused for its length, with another text.
  FakeOnePasswordApps::write(frameworks / "Notes.txt", std::string(200, 'x'));
  ns::ErrorRef error;
  EXPECT_FALSE(OPKLoader::sharedLoader()->loadOnePasswordLibrary("Notes.txt", urlOf(frameworks), &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), 0);
  EXPECT_EQ(error->localizedDescription(), (frameworks / "Notes.txt").string() + ": invalid ELF header");
}

// This build of AgileLibrary uses a symbol that comes from OnePasswordGeneratedCode, so it cannot
// be loaded until that framework is in.
TEST(OPKLoaderTests, AgileLibraryIsTriedAgainOnceTheFrameworksItNeedsAreIn) {
  for (const bool generatedCodePresent : {true, false}) {
    SCOPED_TRACE(generatedCodePresent);
    FakeOnePasswordApps apps;
    const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
    FakeOnePasswordApps::addAllFrameworks(bundle);
    // Puts the dependent build under the ordinary AgileLibrary name, in place of the one that
    // addAllFrameworks has just added.
    FakeOnePasswordApps::addFramework(bundle, "AgileLibrary", "AgileLibraryLate");
    if (!generatedCodePresent)
      std::filesystem::remove_all(bundle / "Contents/Frameworks/OnePasswordGeneratedCode.framework");
    ns::ErrorRef error;
    const bool loaded = OPKLoader::sharedLoader()->loadOnePasswordFrameworks(urlOf(bundle), &error);
    EXPECT_EQ(loaded, generatedCodePresent);
    EXPECT_EQ(FakeOnePasswordApps::isLoaded(bundle / "Contents/Frameworks/OnePasswordCore.framework/OnePasswordCore"),
              generatedCodePresent);
    if (!generatedCodePresent) {
      ASSERT_TRUE(error);
      EXPECT_NE(error->localizedDescription().find("undefined symbol: fakeOnePasswordGeneratedCodeVersion"),
                std::string::npos)
          << error->localizedDescription();
    }
    if (generatedCodePresent) break;  // the frameworks are in now, for the rest of the process
  }
}

TEST(OPKLoaderTests, OnlyFileURLsAreLoadedAndNeverThroughTheSearchPath) {
  // Three ways of not being an absolute file location: no URL at all, a web address, and a file
  // URL with a relative path, which would otherwise depend on the current directory.
  const std::array<objc::Ref<ns::URL>, 3> urls = {nullptr, ns::URL::withString("https://example.com/Frameworks/"),
                                                   ns::URL::withString("file:relative/Frameworks")};
  for (const auto& url : urls) {
    ns::ErrorRef error;
    // The dynamic loader can find libm.so.6 by its bare name in the system's own folders. A true
    // result would therefore show that the search path had been used.
    EXPECT_FALSE(OPKLoader::sharedLoader()->loadOnePasswordLibrary("libm.so.6", url, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), ns::POSIXErrorDomain);
    EXPECT_EQ(error->code(), EINVAL);  // refused before the dynamic loader is asked
    EXPECT_FALSE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(url, &error));
    // Passes null for the error as well, so the refusal must not write through it.
    EXPECT_FALSE(OPKLoader::sharedLoader()->loadOnePasswordFramework("OnePasswordCore", true, url, nullptr));
  }
  EXPECT_FALSE(OPKLoader::sharedLoader()->allFrameworksLoaded());

  // Missing texts through the runtime answer NO or nothing, never stop the program.
  const auto loader = objc::Value(OPKLoader::sharedLoader());
  // A folder that does exist, so the missing name is the only reason left for the refusal.
  const auto folder = ns::URL::fileURLWithPath(std::filesystem::temp_directory_path());
  ns::ErrorRef error;
  EXPECT_FALSE(objc::sendWithError<bool>(loader, "loadOnePasswordLibraryWithName:atAppFrameworksURL:withError:", error,
                                         objc::Value(), folder));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), EINVAL);
  // Nil answers NO, although the empty text answers YES.
  EXPECT_FALSE(objc::send<bool>(objc::getClass("OPKLoader"), "doesContainDigitsOnly:", objc::Value()));
  // The registered selector starts with an underscore and differs from the C++ method's name, so a
  // rename on one side does not carry over to the other.
  EXPECT_TRUE(objc::send(loader, "_appBundleURLInApplicationsDirectoryWithName:", objc::Value()).isNil());
}

}  // namespace
