#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Crashes/VXCrashLogFile.h"

// A crash log the managed runtime leaves on an unhandled exception: "CrashLog_<d.M.yyyy_H.m.s>.cmclog"
// (two digits at least), holding the exception text as UTF-8.
class VXDotNETCrashLog final : public VXCrashLogFile {
 public:
  static objc::Ref<VXDotNETCrashLog> make(std::string exceptionText, objc::Ref<VXFileManager> fileManager);
  static objc::Ref<VXDotNETCrashLog> open(std::string path, objc::Ref<VXFileManager> fileManager);

  OBJC_OBJECT

  void initWithDotNETExceptionString(std::string exceptionText, objc::Ref<VXFileManager> fileManager);
  void initWithLogFilePath(std::string path, objc::Ref<VXFileManager> fileManager);

  // Writes the content under logFileName into the folder, atomically, and answers the written path.
  // A name holding "/" or NUL, or "." or "..", is refused: it would write outside the folder.
  ns::Result<std::string> saveToDirectoryAtPath(const std::string& directoryPath);

  static const std::string& fileNameExtension();
  static const std::vector<std::string>& fileNameExtensions();
  static bool isValidCrashLogAtPath(std::string_view path);
  static std::string logFileNameFromTimestamp(ns::Date timestamp);
  static std::optional<ns::Date> timestampFromLogFileName(std::string_view name, std::string_view prefix = "CrashLog_");
  static std::vector<objc::Ref<VXDotNETCrashLog>> validCrashLogsInDirectoryPath(const std::string& directoryPath,
                                                                                const objc::Ref<VXFileManager>& fileManager) {
    return validCrashLogs<VXDotNETCrashLog>(directoryPath, fileManager);
  }
};
