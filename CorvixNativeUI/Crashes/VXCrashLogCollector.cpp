/*
 * Merges the crash logs of two folders into one list and picks the newest one later than a given
 * date. The C++ constructor and the runtime initializer both store their arguments through
 * initWithDirectoryPaths. No list is kept: each query asks both log kinds again.
 */
#include "CorvixNativeUI/Crashes/VXCrashLogCollector.h"

#include <algorithm>

#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"
#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashLogCollector;

}  // namespace

VX_CLASS(VXCrashLogCollector,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithDotNETCrashLogsDirectoryPath:nativeCrashLogsDirectoryPath:fileManager:",
              [](Self& self, const std::optional<std::string>& dotNET, const std::optional<std::string>& native,
                 const objc::Ref<VXFileManager>& files) {
                // A nil argument makes the initializer answer nil before any field is set.
                if (!dotNET || !native || !files) return objc::Value();
                self.initWithDirectoryPaths(*dotNET, *native, files);
                return objc::Value(self.self());
              }},
             {"dotNETCrashLogsDirectoryPath", &Self::dotNETCrashLogsDirectoryPath},
             {"nativeCrashLogsDirectoryPath", &Self::nativeCrashLogsDirectoryPath},
             {"fileManager", &Self::fileManager},
             {"latestPresentableCrashLogWithLastCrashReportDate:", &Self::latestPresentableCrashLog},
         });

VXCrashLogCollector::VXCrashLogCollector(std::string dotNETCrashLogsDirectoryPath,
                                         std::string nativeCrashLogsDirectoryPath, objc::Ref<VXFileManager> fileManager) {
  initWithDirectoryPaths(std::move(dotNETCrashLogsDirectoryPath), std::move(nativeCrashLogsDirectoryPath),
                         std::move(fileManager));
}

void VXCrashLogCollector::initWithDirectoryPaths(std::string dotNETCrashLogsDirectoryPath,
                                                 std::string nativeCrashLogsDirectoryPath,
                                                 objc::Ref<VXFileManager> fileManager) {
  dotNETPath_ = std::move(dotNETCrashLogsDirectoryPath);
  nativePath_ = std::move(nativeCrashLogsDirectoryPath);
  fileManager_ = std::move(fileManager);
}

std::vector<objc::Ref<VXCrashLog>> VXCrashLogCollector::collectCrashLogs(bool excludeLogsWithoutTimestamp,
                                                                         bool sortByTimestamp) const {
  std::vector<objc::Ref<VXCrashLog>> logs;
  // Managed logs go in first, and the stable sort below keeps them ahead of system logs with an
  // equal timestamp.
  for (auto& log : VXDotNETCrashLog::validCrashLogsInDirectoryPath(dotNETPath_, fileManager_)) logs.push_back(log);
  for (auto& log : VXNativeCrashLog::validCrashLogsInDirectoryPath(nativePath_, fileManager_)) logs.push_back(log);
  if (excludeLogsWithoutTimestamp) std::erase_if(logs, [](const auto& log) { return !log->timestamp(); });
  if (sortByTimestamp)
    std::ranges::stable_sort(logs, [](const auto& a, const auto& b) {
      // An undated log is ordered as if dated ns::Date(). The strict comparison gives stable_sort
      // the ordering it requires.
      return a->timestamp().value_or(ns::Date()) > b->timestamp().value_or(ns::Date());
    });
  return logs;
}

objc::Ref<VXCrashLog> VXCrashLogCollector::latestPresentableCrashLog(std::optional<ns::Date> lastCrashReportDate) const {
  // The first flag removes undated logs, so the dereference below has a value; the second puts the
  // newest first, so the first match is the answer. With logs of 18 and 15 December and a report
  // on the 16th, the 18th is returned.
  for (auto& log : collectCrashLogs(true, true))
    if (!lastCrashReportDate || *log->timestamp() > *lastCrashReportDate) return log;
  return nullptr;
}
