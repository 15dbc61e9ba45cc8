/*
 * Checks crash logs against real files in a temporary folder and against bare names. The fixture
 * fixes the time zone, and report() writes a file and opens it as a log. The tests cover what a
 * name says about validity and time, which versions the content yields, the same calls through the
 * runtime, and deletion into the trash. That last one runs in a child process, so its outcome is
 * read from the exit status and the file system.
 */
#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Gives seconds since the reference date, the scale that timeIntervalSinceReferenceDate uses.
double utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // The C structure counts years from 1900 and months from 0, so December 2026 is stored as 126
  // and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // timegm reads the fields as UTC whatever TZ says, which makes the expected values independent
  // of the code under test.
  return static_cast<double>(::timegm(&t)) - ns::Date::referenceDateUnixTime;
}

class VXNativeCrashLogTests : public ::testing::Test {
 protected:
  // Times in file names carry no zone; with TZ set to UTC they can be compared with the results of
  // utc().
  ScopedEnvironmentVariable zone_{"TZ", "UTC"};
  TemporaryFolder folder_;
  objc::Ref<VXFileManager> files_ = VXFileManager::defaultManager();

  objc::Ref<VXNativeCrashLog> report(const std::string& name, std::string_view text) const {
    // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the
    // statement, so the text is on disk before the log is opened.
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return VXNativeCrashLog::open((folder_ / name).string(), files_);
  }
};

TEST_F(VXNativeCrashLogTests, NamesGiveValidityAndTheirTimestamp) {
  const double stamp = utc(2026, 12, 18, 9, 5, 3);
  // Validity and timestamp are separate answers. Validity looks at the program name and the day
  // alone, so hour 25 or a missing time still passes. The timestamp skips six characters whatever
  // they are, so "Other-" gives one while the name is invalid. The euro sign passes as a
  // separator, but then sticks to the year, which is no longer a number.
  const struct {
    std::string name;
    bool valid;
    std::optional<double> timestamp;
  } cases[] = {
      {"Corvix-2026-12-18-090503.ips", true, stamp},
      {"Corvix_2026-12-18-090503_hostname.crash", true, stamp},
      {"corvix-2026-12-18-090503.ips", true, stamp},
      {"Corvix-2026-12-18.ips", true, std::nullopt},
      {"Corvix-2026-12-18-0905.ips", true, std::nullopt},
      {"Corvix-2026-12-18-09050377.ips", true, stamp},
      {"Corvix-2022-01-25-235959.ips", false, utc(2022, 1, 25, 23, 59, 59)},
      {"Corvix-2022-01-26-000000.ips", true, utc(2022, 1, 26, 0, 0, 0)},
      {"CorvixHelper-2026-12-18-090503.ips", false, std::nullopt},
      {"Corvix-2026-02-30-090503.ips", false, std::nullopt},
      {"Corvix-2026-12-18-250503.ips", true, std::nullopt},
      {"Other-2026-12-18-090503.ips", false, stamp},
      {"Corvix", false, std::nullopt},
      {"Corvix\u20ac2026-12-18-090503.crash", true, std::nullopt},
  };
  for (const auto& c : cases) {
    // The folder does not exist; the check goes by the last path component alone.
    EXPECT_EQ(VXNativeCrashLog::isValidCrashLogAtPath("/r/" + c.name), c.valid) << c.name;
    const auto timestamp = VXNativeCrashLog::timestampFromLogFileName(c.name);
    EXPECT_EQ(timestamp ? std::optional(timestamp->timeIntervalSinceReferenceDate()) : std::nullopt, c.timestamp) << c.name;
  }
}

TEST_F(VXNativeCrashLogTests, VersionsComeFromTheIPSHeaderOrTheVersionLine) {
  // Here "old" marks an output that must stay untouched. A header lacking a key, or holding a
  // number for it, gives neither version. Without parentheses only the first output changes. In
  // the CR LF report everything is one line that starts with "Process:", so its version is not
  // found.
  const struct {
    std::string name;
    std::string text;
    bool found;
    std::string app;
    std::string shortApp;
  } cases[] = {
      {"Corvix-2026-12-18-090503.ips", "{\"app_version\":\"6.0.1\",\"build_version\":\"60001\",\"x\":1}\n{}", true, "60001", "6.0.1"},
      {"Corvix-2026-12-18-090503.ips", "{\"app_version\":\"6.0.1\",\"build_version\":\"60001\"}\r\n{}", true, "60001", "6.0.1"},
      {"Corvix-2026-12-18-090503.ips", "{\"app_version\":\"6.0.1\"}\n", false, "old", "old"},
      {"Corvix-2026-12-18-090503.ips", "{\"app_version\":\"6.0.1\",\"build_version\":60001}\n", false, "old", "old"},
      {"Corvix-2026-12-18-090503.ips", "Version: 6.0.1 (60001)\n", false, "old", "old"},
      {"Corvix-2026-12-18-090503.crash", "Process: Corvix\n\nVersion: 6.0.1 (60001)\n", true, "60001", "6.0.1"},
      {"Corvix-2026-12-18-090503.crash", "Version:    6.0.1   (  60001  )  \n", true, "60001", "6.0.1"},
      {"Corvix-2026-12-18-090503.crash", "Version: 6.0.1\n", true, "6.0.1", "old"},
      {"Corvix-2026-12-18-090503.crash", "Version: 6.0.1) x (7\n", true, "6.0.1) x (7", "6.0.1) x"},
      {"Corvix-2026-12-18-090503.crash", "Process: Corvix\r\nVersion: 6.0.1 (60001)\r\n", false, "old", "old"},
      {"Corvix-2026-12-18-090503.IPS", "Version: 6.0.1 (60001)\n", true, "60001", "6.0.1"},
      {"Corvix-2026-12-18-090503.crash", "version: 6.0.1 (60001)\n", false, "old", "old"},
  };
  for (const auto& c : cases) {
    const auto log = report(c.name, c.text);
    // Both outputs start filled, so an unwanted write would show.
    std::optional<std::string> app = "old", shortApp = "old";
    EXPECT_EQ(log->logContentExtract(&app, &shortApp), c.found) << c.text;
    EXPECT_EQ(app, c.app) << c.text;
    EXPECT_EQ(shortApp, c.shortApp) << c.text;
    std::filesystem::remove(folder_ / c.name);
  }
  EXPECT_TRUE(report("Corvix-2026-12-18-090503.IPS", "")->logFilePath());
  // The upper-case ending counts as classic text, which is why the table's "IPS" case reads a
  // "Version:" line.
  EXPECT_FALSE(report("Corvix-2026-12-18-090503.IPS", "")->isIPSCrashLog());
  EXPECT_TRUE(report("Corvix-2026-12-18-090503.ips", "")->isIPSCrashLog());
  // A file that is not there has no content, so the answer is false; null outputs are allowed.
  EXPECT_FALSE(VXNativeCrashLog::open((folder_ / "missing.crash").string(), files_)->logContentExtract(nullptr, nullptr));
}

TEST_F(VXNativeCrashLogTests, TheRuntimeHandsVersionsBackThroughReferences) {
  const objc::Value log(report("Corvix-2026-12-18-090503.crash", "Version: 6.0.1 (60001)\n"));
  const auto app = objc::Reference::make(), shortApp = objc::Reference::make("kept");
  // The empty value stands for nil: the short version is not asked for, and the call still
  // succeeds.
  EXPECT_TRUE(objc::send<bool>(log, "logContentExtractAppVersion:shortAppVersion:", app, objc::Value()));
  EXPECT_EQ(*app->value().string(), "60001");
  const objc::Value plain(report("Corvix-2026-12-18-090504.crash", "Version: 7\n"));
  // The first reference is used again, so its old "60001" must give way to "7". The line has no
  // parentheses, so "kept" survives.
  EXPECT_TRUE(objc::send<bool>(plain, "logContentExtractAppVersion:shortAppVersion:", app, shortApp));
  EXPECT_EQ(*app->value().string(), "7");
  EXPECT_EQ(*shortApp->value().string(), "kept");

  const objc::Value cls(&objc::requireClass("VXNativeCrashLog"));
  EXPECT_EQ(objc::send<std::vector<std::string>>(cls, "fileNameExtensions"), (std::vector<std::string>{"crash", "ips"}));
  const auto listed = objc::send<std::vector<objc::Value>>(cls, "validCrashLogsInDirectoryPath:fileManager:",
                                                           folder_.path().string(), files_);
  // Both reports written above have valid names and lie in this test's own folder.
  EXPECT_EQ(listed.size(), 2u);
  // The call ends the process, so the death test runs it apart; the pattern is a regular
  // expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "init"), "VXNativeCrashLog: init\\(\\) has not been implemented");
}

// GLib reads HOME and XDG_DATA_HOME once per process, so the trash runs in a child.
TEST_F(VXNativeCrashLogTests, DeletingMovesTheReportToTheTrashWithItsInformation) {
  const auto log = report("Corvix-2026-12-18-090503.crash", "text");
  // The exit status tells the outcomes apart: 0 for deleted, 3 for a failed deletion, 5 when the
  // new data folder had no effect.
  const int status = runInChild([&] {
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    // If GLib had already cached another folder, the report would land in that trash, so the child
    // stops before deleting.
    if (std::string(g_get_user_data_dir()) != (folder_ / "data").string()) return 5;
    ns::ErrorRef error;
    return log->deleteWithError(error) ? 0 : 3;
  });
  if (status == 5) GTEST_SKIP() << "GLib read the data folder earlier in this process";
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Corvix-2026-12-18-090503.crash"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data/Trash/files/Corvix-2026-12-18-090503.crash"));
  // The trash keeps a second file for each entry, named after it with ".trashinfo" added.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data/Trash/info/Corvix-2026-12-18-090503.crash.trashinfo"));
  // The deletion ran in the child, so the log object here still holds the original path.
  EXPECT_EQ(log->logFilePath(), (folder_ / "Corvix-2026-12-18-090503.crash").string());
}

}  // namespace
