/*
 * Tests the settable system version through the shared object, and the version text through fixed
 * os-release samples plus one reading of the real system.
 */
#include "Platform/Foundation/ProcessInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessInfoTests, ReportsTheDefaultSystemVersionUntilSet) {
  auto& info = ns::ProcessInfo::processInfo();
  EXPECT_EQ(info.operatingSystemVersion(), ns::ProcessInfo::defaultOperatingSystemVersion);
  EXPECT_TRUE(info.isOperatingSystemAtLeastVersion({11, 0, 0}));

  info.setOperatingSystemVersion({10, 15, 7});
  EXPECT_FALSE(info.isOperatingSystemAtLeastVersion({11, 0, 0}));
  EXPECT_TRUE(info.isOperatingSystemAtLeastVersion({10, 15, 7}));
  // 10.15.7 maps to 1894 and 11.0.0 to 2022, on either side of the 1997 used here.
  EXPECT_LT(info.appKitVersionNumber(), 1997.0);
  info.setOperatingSystemVersion({11, 0, 0});
  EXPECT_GE(info.appKitVersionNumber(), 1997.0);
  // The shared object outlives the test, so the default is put back for whatever runs next in this
  // process.
  info.setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
}

}  // namespace

namespace {

TEST(ProcessInfoTests, TheVersionTextIsTheSystemsNameAndTheKernelRelease) {
  const struct {
    const char* osRelease;
    const char* kernel;
    const char* text;
  } cases[] = {
      {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "6.1.0-18-amd64",
       "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"},
      {"PRETTY_NAME='Single \\'quoted\\''\n", "6.1", "Single 'quoted', kernel 6.1"},
      {"PRETTY_NAME=Unquoted\n", "", "Unquoted"},
      {"PRETTY_NAME=\"Line\x1b[2Jbreak\"\n", "", "Line[2Jbreak"},
      {"ID=debian\n", "6.1", "kernel 6.1"},
      {"", "", ""},
  };
  // In the escape-sequence case only the control byte 0x1b goes; the printable "[2J" after it
  // stays.
  for (const auto& c : cases) EXPECT_EQ(ns::operatingSystemVersionText(c.osRelease, c.kernel), c.text) << c.osRelease;
  EXPECT_EQ(ns::readOSRelease({"/nonexistent/os-release"}), "");
  EXPECT_NE(ns::ProcessInfo::processInfo().operatingSystemVersionString().find("kernel "), std::string::npos);
}

}  // namespace
