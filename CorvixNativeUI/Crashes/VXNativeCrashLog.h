#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Crashes/VXCrashLogFile.h"

// A diagnostic report of the application's process, "Corvix?yyyy-MM-dd[-HHmmss[_…]]" with the
// extension "crash" (classic text) or "ips" (a JSON header line, then the payload). Only read and deleted.
class VXNativeCrashLog final : public VXCrashLogFile {
 public:
  static objc::Ref<VXNativeCrashLog> open(std::string path, objc::Ref<VXFileManager> fileManager);

  OBJC_OBJECT

  void initWithLogFilePath(std::string path, objc::Ref<VXFileManager> fileManager);

  // The path ends in "ips", exact case.
  bool isIPSCrashLog() const;
  // The version that crashed: the "ips" header's "build_version" and "app_version", else the text's
  // "Version:" line. Each given parameter with a value found is replaced; the others are untouched.
  bool logContentExtract(std::optional<std::string>* appVersion, std::optional<std::string>* shortAppVersion);

  static const std::string& fileNameExtensionCrash();
  static const std::string& fileNameExtensionIPS();
  static const std::vector<std::string>& fileNameExtensions();
  static bool isValidCrashLogAtPath(std::string_view path);
  static std::optional<ns::Date> timestampFromLogFileName(std::string_view name, std::string_view prefix = "Corvix");
  static std::vector<objc::Ref<VXNativeCrashLog>> validCrashLogsInDirectoryPath(const std::string& directoryPath,
                                                                                const objc::Ref<VXFileManager>& fileManager) {
    return validCrashLogs<VXNativeCrashLog>(directoryPath, fileManager);
  }
};

// The version rules on a report's text, shared with the fuzz target.
namespace crashlog {

struct ReportVersions {
  std::optional<std::string> appVersion;
  std::optional<std::string> shortAppVersion;
};
// The first line of the text (split at any line break) as JSON with the string keys "app_version"
// and "build_version"; nothing otherwise.
std::optional<ReportVersions> versionsFromIPSReport(std::string_view text);
// The first non-empty line (split at line feeds only) starting with "Version:"; nothing without one.
std::optional<ReportVersions> versionsFromClassicReport(std::string_view text);

}  // namespace crashlog
