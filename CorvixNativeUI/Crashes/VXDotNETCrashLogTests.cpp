/*
 * Checks the managed crash logs against real files in a temporary folder, with the time zone set
 * to Berlin so that wall-clock names map to known instants. The tests go from names and their
 * dates through saving, reading, listing and deleting to the same class used by Objective-C
 * messages. Each test gets a fixture of its own, so files written in one are not there for the
 * next.
 */
#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/locid.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Seconds since 2001 of a wall-clock time in Berlin in winter (UTC+1).
double berlinWinter(int year, int month, int day, int hour, int minute, int second) {
  // Goes through UTC instead of the local zone, so the expected values do not rest on the zone
  // handling under test.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // Hour 0 becomes -1, which timegm normalises to 23 o'clock of the day before.
  t.tm_hour = hour - 1;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<double>(::timegm(&t)) - ns::Date::referenceDateUnixTime;
}

class VXDotNETCrashLogTests : public ::testing::Test {
 protected:
  // Declared first, so the zone is set before the other members are built and outlasts them on the
  // way down.
  ScopedEnvironmentVariable zone_{"TZ", "Europe/Berlin"};
  TemporaryFolder folder_;
  objc::Ref<VXFileManager> files_ = VXFileManager::defaultManager();

  std::string write(const std::string& name, std::string_view text) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned. Binary mode keeps the bytes as given.
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return (folder_ / name).string();
  }
};

TEST_F(VXDotNETCrashLogTests, NamesGiveValidityAndTheirTimestamp) {
  // 09:05:03 in Berlin is 08:05:03 UTC in December.
  const double stamp = berlinWinter(2026, 12, 18, 9, 5, 3);
  const struct {
    std::string name;
    bool valid;
    std::optional<double> timestamp;
  } cases[] = {
      {"CrashLog_18.12.2026_09.05.03.cmclog", true, stamp},
      {"crashlog_18.12.2026_09.05.03.cmclog", true, stamp},
      {"CRASHLOG_18.12.2026_09.05.03.cmclog", true, stamp},
      {"XXXXXXXX_18.12.2026_09.05.03.cmclog", false, stamp},  // the reader skips the prefix by length
      {"CrashLog_18.12.2026_09.05.03.CMCLOG", true, std::nullopt},
      {"CrashLog_18.12.2026_09.05.03_copy.cmclog", true, std::nullopt},
      {"CrashLog_31.02.2026_09.05.03.cmclog", false, std::nullopt},
      {"CrashLog_18.12.2026_24.05.03.cmclog", false, std::nullopt},
      {"CrashLog_18.12.2026_9.5.3.cmclog", false, stamp},
      {"CrashLog_18.12.2026.cmclog", false, std::nullopt},
      {"CrashLog_18.12.2026_09.05.0x.cmclog", false, std::nullopt},
      {"CrashLog_+18.12.2026_09.05.03.cmclog", false, stamp},
      {"CrashLog_", false, std::nullopt},
      {"", false, std::nullopt},
  };
  // The two answers differ for several names. 9.5.3 makes the stamp too short to be valid but
  // still gives a date, and so does "+18", whose sign the number reader accepts. "_copy" leaves a
  // valid name with no readable date.
  for (const auto& c : cases) {
    EXPECT_EQ(VXDotNETCrashLog::isValidCrashLogAtPath("/logs/" + c.name), c.valid) << c.name;
    const auto timestamp = VXDotNETCrashLog::timestampFromLogFileName(c.name);
    EXPECT_EQ(timestamp ? std::optional(timestamp->timeIntervalSinceReferenceDate()) : std::nullopt, c.timestamp) << c.name;
  }
}

TEST_F(VXDotNETCrashLogTests, NewLogsAreNamedByTheirGregorianTimeWhateverTheUsersCalendar) {
  const ns::Date crash(berlinWinter(2026, 12, 18, 9, 5, 3));
  EXPECT_EQ(VXDotNETCrashLog::logFileNameFromTimestamp(crash), "CrashLog_18.12.2026_09.05.03.cmclog");
  EXPECT_EQ(VXDotNETCrashLog::logFileNameFromTimestamp(ns::Date(berlinWinter(2027, 1, 2, 23, 59, 58))),
            "CrashLog_02.01.2027_23.59.58.cmclog");
  // The default locale belongs to the whole process, so it is kept here and put back at the end
  // for later tests.
  const icu::Locale before = icu::Locale::getDefault();
  // The Buddhist calendar calls 2026 the year 2569, and the Japanese one counts years within an
  // era, so a name built with the user's calendar would show another year.
  for (const char* locale : {"th_TH@calendar=buddhist", "ja_JP@calendar=japanese"}) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(locale), status);
    EXPECT_EQ(VXDotNETCrashLog::logFileNameFromTimestamp(crash), "CrashLog_18.12.2026_09.05.03.cmclog") << locale;
    EXPECT_TRUE(VXDotNETCrashLog::isValidCrashLogAtPath("CrashLog_18.12.2026_09.05.03.cmclog")) << locale;
    EXPECT_EQ(VXDotNETCrashLog::timestampFromLogFileName("CrashLog_18.12.2026_09.05.03.cmclog"), crash) << locale;
  }
  // A fresh status is needed because ICU functions do nothing when handed one that already holds a
  // failure.
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(before, status);
}

TEST_F(VXDotNETCrashLogTests, ALogFromTextSavesExactlyItsBytes) {
  // The accented letter and the CRLF would reveal a change of encoding or of line ends.
  const std::string text = "System.NullReferenceException: caf\u00e9\r\n  at Main()\n";
  const auto log = VXDotNETCrashLog::make(text, files_);
  ASSERT_TRUE(log->timestamp());
  EXPECT_EQ(log->logFileName(), VXDotNETCrashLog::logFileNameFromTimestamp(*log->timestamp()));
  EXPECT_FALSE(log->logFilePath());
  EXPECT_FALSE(log->isDeletable());
  // The old file has the same name and 60 bytes against the new text's 50, so overwriting without
  // truncating would leave a tail.
  write(*log->logFileName(), "an older, much longer text that must not survive in any part");
  const auto saved = log->saveToDirectoryAtPath(folder_.path().string());
  ASSERT_TRUE(saved) << saved.error()->localizedDescription();
  EXPECT_EQ(*saved, (folder_ / *log->logFileName()).string());
  EXPECT_EQ(TemporaryFolder::contents(*saved), text);
  // A single entry means that the save left no temporary file beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
  // Saving does not tie the log to the written file: it still has no path.
  EXPECT_FALSE(log->logFilePath());
}

TEST_F(VXDotNETCrashLogTests, SavingWithoutNameOrContentOrOutsideTheFolderWritesNothing) {
  const auto log = VXDotNETCrashLog::make("text", files_);
  const struct {
    std::string name;
    std::string message;
  } refused[] = {
      {"", "No logFileName provided"},
      {"../escaped.cmclog", "Invalid logFileName provided"},
      {"..", "Invalid logFileName provided"},
      {".", "Invalid logFileName provided"},
      {std::string("a\0b", 3), "Invalid logFileName provided"},
  };
  // The target lies one level down, so "../escaped.cmclog" would land in the test's own folder,
  // where the check after the loop looks for it.
  std::filesystem::create_directory(folder_ / "inner");
  for (const auto& c : refused) {
    log->setLogFileName(c.name);
    const auto saved = log->saveToDirectoryAtPath((folder_ / "inner").string());
    ASSERT_FALSE(saved) << c.name;
    EXPECT_EQ(saved.error()->localizedDescription(), c.message);
    EXPECT_EQ(saved.error()->code(), 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "inner"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "escaped.cmclog"));

  // The file does not exist but its name is acceptable, so the save gets past the name checks and
  // stops at the content.
  const auto unreadable = VXDotNETCrashLog::open((folder_ / "CrashLog_18.12.2026_09.05.03.cmclog").string(), files_);
  const auto noContent = unreadable->saveToDirectoryAtPath((folder_ / "inner").string());
  ASSERT_FALSE(noContent);
  EXPECT_EQ(noContent.error()->localizedDescription(), "No logContent provided");

  // Name and content are good again, which leaves the absent folder as the cause of the failure.
  // The save must not create it.
  log->setLogFileName("CrashLog_18.12.2026_09.05.03.cmclog");
  EXPECT_FALSE(log->saveToDirectoryAtPath((folder_ / "missing").string()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

TEST_F(VXDotNETCrashLogTests, ContentIsReadOnceAndRetriedAfterAFailure) {
  const std::string path = (folder_ / "CrashLog_18.12.2026_09.05.03.cmclog").string();
  const auto log = VXDotNETCrashLog::open(path, files_);
  // A failed read is not remembered, so the file written next is found by the same log.
  EXPECT_EQ(log->logContent(), std::nullopt);
  write("CrashLog_18.12.2026_09.05.03.cmclog", "first");
  EXPECT_EQ(log->logContent(), "first");
  // Once read, the text is kept, and a later change on disk does not show.
  write("CrashLog_18.12.2026_09.05.03.cmclog", "second");
  EXPECT_EQ(log->logContent(), "first");
  EXPECT_EQ(log->logFileName(), "CrashLog_18.12.2026_09.05.03.cmclog");
  EXPECT_TRUE(log->isDeletable());

  // Opening a pipe for reading normally blocks until a writer comes, so this test would hang if
  // the log opened it like a regular file.
  ASSERT_EQ(::mkfifo((folder_ / "CrashLog_19.12.2026_09.05.03.cmclog").c_str(), 0600), 0);
  const auto fifo = VXDotNETCrashLog::open((folder_ / "CrashLog_19.12.2026_09.05.03.cmclog").string(), files_);
  EXPECT_EQ(fifo->logContent(), std::nullopt);
  // The byte 0xff never occurs in UTF-8, so the content counts as unreadable. The length is passed
  // because the bytes include a NUL.
  write("binary.cmclog", std::string("\xff\xfe\x00\xd8", 4));
  EXPECT_EQ(VXDotNETCrashLog::open((folder_ / "binary.cmclog").string(), files_)->logContent(), std::nullopt);
}

TEST_F(VXDotNETCrashLogTests, AFolderListsItsValidLogsAndNothingElse) {
  write("CrashLog_18.12.2026_09.05.03.cmclog", "a");
  write("CrashLog_18.12.2026_09.05.04.CMCLOG", "b");
  write("CrashLog_31.02.2026_09.05.03.cmclog", "invalid date");
  write("CrashLog_18.12.2026_09.05.03.txt", "other extension");
  write("notes.cmclog", "short");
  // Listing does not ask whether an entry is a regular file, so a folder with a fitting name is
  // expected in the result.
  std::filesystem::create_directory(folder_ / "CrashLog_18.12.2026_09.05.05.cmclog");
  const auto logs = VXDotNETCrashLog::validCrashLogsInDirectoryPath(folder_.path().string(), files_);
  std::vector<std::string> names;
  for (const auto& log : logs) names.push_back(*log->logFileName());
  // The order of folder entries is not fixed, so the names are sorted before they are compared.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"CrashLog_18.12.2026_09.05.03.cmclog", "CrashLog_18.12.2026_09.05.04.CMCLOG",
                                             "CrashLog_18.12.2026_09.05.05.cmclog"}));
  // A plain file or an absent folder as the argument gives an empty list, not a failure.
  EXPECT_TRUE(VXDotNETCrashLog::validCrashLogsInDirectoryPath((folder_ / "notes.cmclog").string(), files_).empty());
  EXPECT_TRUE(VXDotNETCrashLog::validCrashLogsInDirectoryPath((folder_ / "missing").string(), files_).empty());
}

TEST_F(VXDotNETCrashLogTests, DeletingAFolderOrAVanishedFileSucceedsAndChangesNothing) {
  std::filesystem::create_directory(folder_ / "CrashLog_18.12.2026_09.05.03.cmclog");
  const auto folderLog = VXDotNETCrashLog::open((folder_ / "CrashLog_18.12.2026_09.05.03.cmclog").string(), files_);
  // Success here does not mean that something was deleted: the folder must still be there
  // afterwards.
  EXPECT_TRUE(folderLog->remove());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "CrashLog_18.12.2026_09.05.03.cmclog"));
  EXPECT_TRUE(VXDotNETCrashLog::open((folder_ / "gone.cmclog").string(), files_)->remove());
  // A log made from text has no path, so there is nothing to delete.
  EXPECT_TRUE(VXDotNETCrashLog::make("x", files_)->remove());
}

TEST_F(VXDotNETCrashLogTests, TheRuntimeMakesSavesAndListsLogs) {
  const objc::Value cls(&objc::requireClass("VXDotNETCrashLog"));
  // The initialiser is sent to the class itself and answers a finished log.
  const objc::Value log = objc::send(cls, "initWithDotNETExceptionString:fileManager:", "boom", files_);
  ns::ErrorRef error;
  const auto path = objc::sendWithError<std::optional<std::string>>(log, "saveToDirectoryAtPath:error:", error,
                                                                   folder_.path().string());
  ASSERT_TRUE(path);
  EXPECT_FALSE(error);
  const auto listed = objc::send<std::vector<objc::Value>>(cls, "validCrashLogsInDirectoryPath:fileManager:",
                                                           folder_.path().string(), files_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(objc::send<std::string>(listed[0], "logContent"), "boom");
  EXPECT_TRUE(objc::conformsToProtocol(listed[0], "VXCrashLog"));
  EXPECT_TRUE(objc::send(cls, "initWithDotNETExceptionString:fileManager:", objc::Value(), files_).isNil());
  EXPECT_EQ(objc::send<std::vector<std::string>>(cls, "fileNameExtensions"), std::vector<std::string>{"cmclog"});
  // The parentheses are escaped because the message is matched as a regular expression.
  EXPECT_DEATH(objc::send(cls, "init"), "VXDotNETCrashLog: init\\(\\) has not been implemented");
}

}  // namespace
