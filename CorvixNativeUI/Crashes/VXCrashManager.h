#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Crashes/VXCrashLog.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Object.h"

// Knows where crash logs land, remembers when the user last reported one ("LastCrashReportDate" in
// the user defaults) and answers the newest log not yet reported.
class VXCrashManager final : public objc::Object {
 public:
  VXCrashManager() = default;
  // The bundle names the managed runtime's folder; the defaults keep the last report's date.
  static objc::Ref<VXCrashManager> make(objc::Ref<VXLogger> logger, objc::Ref<VXFileManager> fileManager,
                                        objc::Ref<ns::Bundle> mainBundle, objc::Ref<ns::UserDefaults> userDefaults);

  OBJC_OBJECT

  void initWithLogger(objc::Ref<VXLogger> logger, objc::Ref<VXFileManager> fileManager, objc::Ref<ns::Bundle> mainBundle,
                      objc::Ref<ns::UserDefaults> userDefaults);

  const objc::Ref<VXLogger>& logger() const { return logger_; }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  const objc::Ref<VXLogCategory>& logCategory() const { return logCategory_; }

  std::optional<ns::Date> lastCrashReportDate() const;
  void setLastCrashReportDate(std::optional<ns::Date> date);

  // Application Support / bundle name / "CrashLogs", and Library / "Logs" / "DiagnosticReports",
  // computed on first read unless set before.
  std::string dotNETCrashLogsDirectoryPath();
  void setDotNETCrashLogsDirectoryPath(std::string path) { dotNETPath_ = std::move(path); }
  std::string nativeCrashLogsDirectoryPath();
  void setNativeCrashLogsDirectoryPath(std::string path) { nativePath_ = std::move(path); }

  objc::Ref<VXCrashLog> latestPresentableCrashLog();

 private:
  bool createDotNETCrashLogsDirectoryIfNecessary();

  objc::Ref<VXLogger> logger_;
  objc::Ref<VXFileManager> fileManager_;
  objc::Ref<VXLogCategory> logCategory_ = VXLogCategory::make("VXCrashManager");
  objc::Ref<ns::Bundle> mainBundle_;
  objc::Ref<ns::UserDefaults> userDefaults_;
  std::optional<std::string> dotNETPath_;
  std::optional<std::string> nativePath_;
};
