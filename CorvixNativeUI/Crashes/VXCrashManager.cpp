/*
 * Works out the two crash-log folders, keeps the date of the last report in the user defaults, and
 * hands both folders and the date to a new collector for each query. Initialisation also creates
 * the managed runtime's folder, which already needs the bundle name and the support path. A folder
 * path is computed once and then kept, and a missing name or base path ends the program, while a
 * folder that cannot be created is only logged.
 */
#include "CorvixNativeUI/Crashes/VXCrashManager.h"

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Crashes/VXCrashLogCollector.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashManager;

constexpr const char* lastCrashReportDateKey = "LastCrashReportDate";

}  // namespace

VX_CLASS(VXCrashManager,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithLogger:fileManager:",
              [](Self& self, const objc::Ref<VXLogger>& logger, const objc::Ref<VXFileManager>& files) {
                // Checked before initWithLogger, which uses both objects without a null check.
                if (!logger || !files) return objc::Value();
                self.initWithLogger(logger, files, ns::Bundle::main(), ns::UserDefaults::standardUserDefaults());
                return objc::Value(self.self());
              }},
             {"logger", &Self::logger},
             {"fileManager", &Self::fileManager},
             {"logCategory", &Self::logCategory},
             {"lastCrashReportDate", &Self::lastCrashReportDate},
             {"setLastCrashReportDate:", &Self::setLastCrashReportDate},
             {"dotNETCrashLogsDirectoryPath", &Self::dotNETCrashLogsDirectoryPath},
             {"setDotNETCrashLogsDirectoryPath:", &Self::setDotNETCrashLogsDirectoryPath},
             {"nativeCrashLogsDirectoryPath", &Self::nativeCrashLogsDirectoryPath},
             {"setNativeCrashLogsDirectoryPath:", &Self::setNativeCrashLogsDirectoryPath},
             {"latestPresentableCrashLog", &Self::latestPresentableCrashLog},
         });

objc::Ref<VXCrashManager> VXCrashManager::make(objc::Ref<VXLogger> logger, objc::Ref<VXFileManager> fileManager,
                                               objc::Ref<ns::Bundle> mainBundle,
                                               objc::Ref<ns::UserDefaults> userDefaults) {
  auto manager = std::make_shared<VXCrashManager>();
  manager->initWithLogger(std::move(logger), std::move(fileManager), std::move(mainBundle), std::move(userDefaults));
  return manager;
}

void VXCrashManager::initWithLogger(objc::Ref<VXLogger> logger, objc::Ref<VXFileManager> fileManager,
                                    objc::Ref<ns::Bundle> mainBundle, objc::Ref<ns::UserDefaults> userDefaults) {
  logger_ = std::move(logger);
  fileManager_ = std::move(fileManager);
  mainBundle_ = std::move(mainBundle);
  userDefaults_ = std::move(userDefaults);
  // Has to come after the assignments, since it uses the bundle, the file manager and possibly the
  // logger. The result is ignored, so the manager is usable even when the folder could not be
  // made.
  createDotNETCrashLogsDirectoryIfNecessary();
}

std::optional<ns::Date> VXCrashManager::lastCrashReportDate() const {
  const objc::Value stored = userDefaults_->objectForKey(lastCrashReportDateKey);
  // A stored value that is not a date reads as no date, so every timestamped log then qualifies.
  const ns::Date* date = stored.date();
  return date ? std::optional(*date) : std::nullopt;
}

void VXCrashManager::setLastCrashReportDate(std::optional<ns::Date> date) {
  // Passing no date removes the key, which brings back the state before the first report.
  if (date)
    static_cast<void>(userDefaults_->setObject(*date, lastCrashReportDateKey));
  else
    userDefaults_->removeObjectForKey(lastCrashReportDateKey);
}

std::string VXCrashManager::dotNETCrashLogsDirectoryPath() {
  // A path that was set or computed earlier is returned before the bundle and the system
  // directories are consulted, so the fatal checks below do not apply to it.
  if (dotNETPath_) return *dotNETPath_;
  const auto name = mainBundle_ ? vx_bundleName(*mainBundle_) : std::nullopt;
  if (!name) ns::fatal("Failed to retrieve application bundle name");
  // For an application named Corvix this leads to the support folder's Corvix/CrashLogs.
  const std::string support = fileManager_->systemDirectories()->userApplicationSupportPathForApplicationNamed(*name);
  if (support.empty()) ns::fatal("User Application Support Path is empty");
  std::string path = vx_appendingPathComponent(support, "CrashLogs");
  if (path.empty()) ns::fatal(".NET Crash Logs Path is empty");
  dotNETPath_ = path;
  return path;
}

std::string VXCrashManager::nativeCrashLogsDirectoryPath() {
  if (nativePath_) return *nativePath_;
  // This path is not needed during initialisation, so an empty Library path ends the program only
  // on the first read, and not at all if a path was set before.
  const std::string library = fileManager_->systemDirectories()->userLibraryPath();
  if (library.empty()) ns::fatal("User Library Path is empty");
  std::string path = vx_appendingPathComponent(vx_appendingPathComponent(library, "Logs"), "DiagnosticReports");
  if (path.empty()) ns::fatal("Native Crash Logs Path is empty");
  nativePath_ = path;
  return path;
}

objc::Ref<VXCrashLog> VXCrashManager::latestPresentableCrashLog() {
  const auto date = lastCrashReportDate();
  const auto collector =
      std::make_shared<VXCrashLogCollector>(dotNETCrashLogsDirectoryPath(), nativeCrashLogsDirectoryPath(), fileManager_);
  return collector->latestPresentableCrashLog(date);
}

bool VXCrashManager::createDotNETCrashLogsDirectoryIfNecessary() {
  const std::string path = dotNETCrashLogsDirectoryPath();
  bool isDirectory = false;
  // A regular file at the path does not count as the folder: creation is still attempted, and its
  // failure is logged below.
  if (fileManager_->itemExistsAtPath(path, isDirectory) && isDirectory) return true;
  logger_->log(".NET crash logs directory does not exist, going to create it", VXLogLevel::verbose, logCategory_, "");
  const auto created = fileManager_->systemFileManager()->createDirectory(path, true);
  if (created) return true;
  logger_->log("An error occurred while creating the .NET crash logs directory", VXLogLevel::error, logCategory_,
               created.error()->localizedDescription());
  return false;
}
