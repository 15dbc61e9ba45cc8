#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Crashes/VXCrashLog.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Object.h"

// Gathers the crash logs of both folders for one question: the newest one later than a date.
class VXCrashLogCollector final : public objc::Object {
 public:
  VXCrashLogCollector() = default;
  VXCrashLogCollector(std::string dotNETCrashLogsDirectoryPath, std::string nativeCrashLogsDirectoryPath,
                      objc::Ref<VXFileManager> fileManager);

  OBJC_OBJECT

  void initWithDirectoryPaths(std::string dotNETCrashLogsDirectoryPath, std::string nativeCrashLogsDirectoryPath,
                              objc::Ref<VXFileManager> fileManager);

  const std::string& dotNETCrashLogsDirectoryPath() const { return dotNETPath_; }
  const std::string& nativeCrashLogsDirectoryPath() const { return nativePath_; }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }

  // The managed runtime's logs, then the system's; optionally only those with a timestamp, and
  // sorted stably newest first.
  std::vector<objc::Ref<VXCrashLog>> collectCrashLogs(bool excludeLogsWithoutTimestamp, bool sortByTimestamp) const;
  // The newest timestamped log, strictly later than the date when one is given.
  objc::Ref<VXCrashLog> latestPresentableCrashLog(std::optional<ns::Date> lastCrashReportDate) const;

 private:
  std::string dotNETPath_;
  std::string nativePath_;
  objc::Ref<VXFileManager> fileManager_;
};
