/*
 * Runs the crash manager and its collector over real files in a temporary folder, with a recording
 * logger, a bundle written for the test and a defaults file of its own. The fixture's manager()
 * builds a file manager whose standard folders lie inside that temporary folder. The tests then
 * place log files whose names carry the dates, and check which log is offered, what is logged and
 * which missing settings stop the program.
 */
#include "CorvixNativeUI/Crashes/VXCrashManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CorvixNativeUI/Crashes/VXCrashLogCollector.h"
#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Standard folders inside the test's own folder; an empty Library path would stop the program.
class TestFolders final : public VXFileManagerSystemDirectories {
 public:
  // Both paths are fixed at construction, so no lookup reaches the user's real folders.
  TestFolders(std::string support, std::string library) : support_(std::move(support)), library_(std::move(library)) {}
  std::string userApplicationSupportPath() const override { return support_; }
  std::string userLibraryPath() const override { return library_; }

 private:
  std::string support_, library_;
};

class VXCrashManagerTests : public ::testing::Test {
 protected:
  // The name has to be written before a manager is made, because making one already reads it to
  // build the managed folder's path.
  VXCrashManagerTests() { bundle_.writeInfo({{"CFBundleName", "<string>Corvix</string>"}}); }

  objc::Ref<VXCrashManager> manager(const std::string& library = "library") {
    // An empty library is passed on as an empty string; joined to the folder it would become a
    // non-empty path and the fatal check would not trigger.
    const auto folders = std::make_shared<TestFolders>((folder_ / "support").string(), library.empty() ? "" : (folder_ / library).string());
    files_ = std::make_shared<VXFileManager>(folders);
    return VXCrashManager::make(logger_, files_, bundle_.bundle(), defaults_);
  }
  std::filesystem::path managed() const { return folder_ / "support/Corvix/CrashLogs"; }
  std::filesystem::path native() const { return folder_ / "library/Logs/DiagnosticReports"; }
  static void touch(const std::filesystem::path& file) {
    // Creating the parents first lets a test name a file in a folder that does not exist yet.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "log";
  }

  // Fixes the local time zone, so that results do not depend on the machine's setting.
  ScopedEnvironmentVariable zone_{"TZ", "UTC"};
  // Declared ahead of defaults_, whose initializer builds a path from it; members are initialised
  // in declaration order.
  TemporaryFolder folder_;
  TemporaryBundle bundle_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  objc::Ref<ns::UserDefaults> defaults_ = ns::UserDefaults::make("com.example.crashes", folder_ / "defaults");
  objc::Ref<VXFileManager> files_;
};

TEST_F(VXCrashManagerTests, TheManagedFolderIsMadeAndTheDefaultsPointIntoTheStandardFolders) {
  const auto crashes = manager();
  EXPECT_TRUE(std::filesystem::is_directory(managed()));
  EXPECT_EQ(crashes->dotNETCrashLogsDirectoryPath(), managed().string());
  EXPECT_EQ(crashes->nativeCrashLogsDirectoryPath(), native().string());
  EXPECT_EQ(crashes->latestPresentableCrashLog(), nullptr);
  // The single entry is the verbose note that the folder was missing; a failed creation would have
  // added a second.
  EXPECT_EQ(logger_->entries().size(), 1u);
  EXPECT_EQ(crashes->logCategory()->rawValue(), "VXCrashManager");
}

TEST_F(VXCrashManagerTests, AFileWhereTheFolderBelongsIsLoggedAndTheManagerStillMade) {
  // Puts a regular file at the very path of the folder, so the existence check finds no directory
  // and creation fails.
  touch(folder_ / "support/Corvix/CrashLogs");
  const auto crashes = manager();
  const auto entries = logger_->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, ".NET crash logs directory does not exist, going to create it");
  EXPECT_EQ(entries[0].level, VXLogLevel::verbose);
  EXPECT_EQ(entries[1].message, "An error occurred while creating the .NET crash logs directory");
  EXPECT_EQ(entries[1].level, VXLogLevel::error);
  EXPECT_FALSE(entries[1].details.empty());
  // The managed path is a file and the native folder is missing, so both listings are empty.
  EXPECT_EQ(crashes->latestPresentableCrashLog(), nullptr);
}

TEST_F(VXCrashManagerTests, TheNewestLogLaterThanTheLastReportIsOffered) {
  const auto crashes = manager();
  // All five files are written at the same moment, so the order has to come from the dates in
  // their names. The two of 18 December share one timestamp, one in each folder.
  touch(managed() / "CrashLog_18.12.2026_09.05.03.cmclog");
  touch(managed() / "CrashLog_10.12.2026_09.05.03.cmclog");
  touch(native() / "Corvix-2026-12-18-090503.crash");
  touch(native() / "Corvix-2026-12-15-090503.ips");
  touch(native() / "Corvix-2021-12-15-090503.ips");
  const auto name = [&] {
    const auto log = crashes->latestPresentableCrashLog();
    return log ? log->logFileName().value_or("?") : "none";
  };
  // A tie between the two kinds goes to the managed runtime's log.
  EXPECT_EQ(name(), "CrashLog_18.12.2026_09.05.03.cmclog");
  const auto newest = VXDotNETCrashLog::timestampFromLogFileName("CrashLog_18.12.2026_09.05.03.cmclog");
  crashes->setLastCrashReportDate(newest);
  EXPECT_EQ(crashes->lastCrashReportDate(), newest);
  // Both logs of 18 December have exactly the reported date, and the comparison is strict, so
  // neither is offered.
  EXPECT_EQ(name(), "none");
  // Between two logs: the newer one, and anything older is never offered again.
  crashes->setLastCrashReportDate(VXDotNETCrashLog::timestampFromLogFileName("CrashLog_16.12.2026_00.00.00.cmclog"));
  EXPECT_EQ(name(), "CrashLog_18.12.2026_09.05.03.cmclog");
  std::filesystem::remove(managed() / "CrashLog_18.12.2026_09.05.03.cmclog");
  std::filesystem::remove(native() / "Corvix-2026-12-18-090503.crash");
  // What remains is dated 15 and 10 December 2026 and 15 December 2021, all before the reported 16
  // December.
  EXPECT_EQ(name(), "none");

  // A string under the key is not a date, so the manager sees no last report and offers the newest
  // remaining log, the one of 15 December.
  ASSERT_TRUE(defaults_->setObject("2026-12-30", "LastCrashReportDate"));
  EXPECT_EQ(crashes->lastCrashReportDate(), std::nullopt);
  EXPECT_EQ(name(), "Corvix-2026-12-15-090503.ips");
  crashes->setLastCrashReportDate(std::nullopt);
  EXPECT_TRUE(defaults_->objectForKey("LastCrashReportDate").isNil());

  // The date survives in the defaults file.
  crashes->setLastCrashReportDate(newest);
  // A second defaults object over the same file has to read the date back from what the first one
  // stored.
  const auto reread = ns::UserDefaults::make("com.example.crashes", folder_ / "defaults");
  EXPECT_EQ(reread->objectForKey("LastCrashReportDate").date() ? *reread->objectForKey("LastCrashReportDate").date() : ns::Date(),
            *newest);
}

TEST_F(VXCrashManagerTests, CollectingKeepsFolderOrderAndSortsStably) {
  // The first file and the last have the same timestamp but lie in different folders, so they show
  // the tie; the one of 19 December shows that date comes before folder order.
  touch(folder_ / "a/CrashLog_18.12.2026_09.05.03.cmclog");
  touch(folder_ / "b/Corvix-2026-12-19-090503.crash");
  touch(folder_ / "b/Corvix-2026-12-18-090503.ips");
  const auto collector = std::make_shared<VXCrashLogCollector>((folder_ / "a").string(), (folder_ / "b").string(),
                                                               VXFileManager::defaultManager());
  std::vector<std::string> names;
  for (const auto& log : collector->collectCrashLogs(true, true)) names.push_back(*log->logFileName());
  EXPECT_EQ(names, (std::vector<std::string>{"Corvix-2026-12-19-090503.crash", "CrashLog_18.12.2026_09.05.03.cmclog",
                                             "Corvix-2026-12-18-090503.ips"}));
  // With both flags off nothing is filtered, so all three logs are still counted.
  EXPECT_EQ(collector->collectCrashLogs(false, false).size(), 3u);
  // Neither folder exists, which has to give an empty result and not an error.
  const auto none = std::make_shared<VXCrashLogCollector>((folder_ / "x").string(), (folder_ / "y").string(),
                                                          VXFileManager::defaultManager());
  EXPECT_EQ(none->latestPresentableCrashLog(std::nullopt), nullptr);
}

TEST_F(VXCrashManagerTests, ANativeFolderSetFirstNeverComputesTheLibraryPath) {
  // Making the manager succeeds with an empty Library path, because initialisation computes only
  // the managed folder.
  const auto crashes = manager("");
  crashes->setNativeCrashLogsDirectoryPath((folder_ / "elsewhere").string());
  touch(folder_ / "elsewhere/Corvix-2026-12-18-090503.ips");
  ASSERT_NE(crashes->latestPresentableCrashLog(), nullptr);
  // A death test runs its statement in a child process, so the fatal stop does not end the test
  // run.
  EXPECT_DEATH(manager("")->nativeCrashLogsDirectoryPath(), "User Library Path is empty");
}

TEST_F(VXCrashManagerTests, ABundleWithoutANameStopsTheProgram) {
  TemporaryBundle nameless;
  nameless.writeInfo({});
  const auto folders = std::make_shared<TestFolders>((folder_ / "support").string(), (folder_ / "library").string());
  // Making the manager is enough to stop the program, since initialisation asks for the bundle
  // name to create the folder.
  EXPECT_DEATH(VXCrashManager::make(logger_, std::make_shared<VXFileManager>(folders), nameless.bundle(), defaults_),
               "Failed to retrieve application bundle name");
}

TEST_F(VXCrashManagerTests, TheRuntimeMakesTheManagerOverTheMainBundle) {
  const objc::Value cls(&objc::requireClass("VXCrashManager"));
  // With a nil logger the initializer answers nil before the main bundle or the standard defaults
  // are touched.
  EXPECT_TRUE(objc::send(cls, "initWithLogger:fileManager:", objc::Value(), VXFileManager::defaultManager()).isNil());
  const objc::Value collector = objc::send(objc::Value(&objc::requireClass("VXCrashLogCollector")),
                                           "initWithDotNETCrashLogsDirectoryPath:nativeCrashLogsDirectoryPath:fileManager:",
                                           (folder_ / "a").string(), (folder_ / "b").string(), VXFileManager::defaultManager());
  touch(folder_ / "b/Corvix-2026-12-18-090503.ips");
  // A nil date sets no lower limit, so the only log in the two folders is returned.
  const objc::Value latest = objc::send(collector, "latestPresentableCrashLogWithLastCrashReportDate:", objc::Value());
  EXPECT_EQ(objc::send<std::string>(latest, "logFileName"), "Corvix-2026-12-18-090503.ips");
  // This date is later than the log's, so no log qualifies and the answer is nil.
  EXPECT_TRUE(objc::send(collector, "latestPresentableCrashLogWithLastCrashReportDate:", ns::Date(1e9)).isNil());
  // Plain init is registered as unavailable, so sending it stops the program with a message naming
  // the class.
  EXPECT_DEATH(objc::send(cls, "init"), "VXCrashManager: init\\(\\) has not been implemented");
}

}  // namespace
