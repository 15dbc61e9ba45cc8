/*
 * Checks the three helpers that relaunchMain builds on: reading the process identifier, reading
 * the wait limit and finding a bundle's executable. The first two are plain functions of their
 * text and are run over tables of input. The last needs real files, so its test builds a bundle in
 * a temporary folder and rewrites Info.plist between calls.
 */
#include "hvrelaunch/Relauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testsupport/TemporaryFolder.h"

namespace hvrelaunch {
namespace {

using namespace std::chrono_literals;

TEST(RelauncherTests, TheProcessIdentifierIsReadAsALeadingDecimalNumber) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"1234", 1234},   {"  \t42abc", 42}, {"+7", 7},   {"-3", -3},  {"abc", 0},
      {"", 0},          {" ", 0},          {"-", 0},    {"0x10", 0}, {"12 34", 12},
      {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN},
  };
  // The text is printed in quotes so that a failing empty or blank case can be recognised.
  for (const auto& c : cases) EXPECT_EQ(parseProcessIdentifier(c.text), c.value) << '"' << c.text << '"';
}

TEST(RelauncherTests, TheWaitLimitIsAPositiveNumberOfSecondsElseTheDefault) {
  EXPECT_EQ(waitLimit(nullptr), defaultWaitLimit);
  EXPECT_EQ(waitLimit("1"), 1s);
  // The limit is kept in milliseconds, rounded up: 0.25 * 1000 gives 250.
  EXPECT_EQ(waitLimit("0.25"), 250ms);
  // "5s" is refused because the number must reach the end of the text, and "1e300" because it is
  // finite but above the upper bound of 1e9.
  for (const char* bad : {"", "0", "-5", "abc", "5s", "nan", "inf", "1e300"})
    EXPECT_EQ(waitLimit(bad), defaultWaitLimit) << bad;
}

TEST(RelauncherTests, OnlyAnExecutableFileNamedByTheBundleIsItsExecutable) {
  TemporaryFolder folder;
  const auto bundle = folder.path() / "X.app";
  std::filesystem::create_directories(bundle / "Contents" / "MacOS");
  // Takes the whole value element, not just the name, so that an integer can be tried as well.
  // Each call replaces the earlier file.
  const auto writeInfo = [&](const std::string& name) {
    std::ofstream(bundle / "Contents" / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
        << name << "</dict></plist>\n";
  };
  const auto program = bundle / "Contents" / "MacOS" / "X";
  std::ofstream(program) << "#!/bin/sh\n";
  ::chmod(program.c_str(), 0755);
  // A folder usually passes the execute check, so this one is refused for not being a regular
  // file; "Plain" is regular but lacks the execute permission.
  std::filesystem::create_directories(bundle / "Contents" / "MacOS" / "Folder");
  std::ofstream(bundle / "Contents" / "MacOS" / "Plain") << "text";

  EXPECT_FALSE(bundleExecutable(bundle.string())) << "no Info.plist";
  writeInfo("<string>X</string>");
  EXPECT_EQ(bundleExecutable(bundle.string()), program.string());
  for (const char* refused : {"<string>../../../bin/sh</string>", "<string>..</string>", "<string></string>",
                              "<string>Plain</string>", "<string>Folder</string>", "<string>Missing</string>",
                              "<integer>3</integer>", "<string>MacOS/X</string>"}) {
    writeInfo(refused);
    EXPECT_FALSE(bundleExecutable(bundle.string())) << refused;
  }
  std::ofstream(bundle / "Contents" / "Info.plist") << "not a property list";
  EXPECT_FALSE(bundleExecutable(bundle.string()));
}

}  // namespace
}  // namespace hvrelaunch
