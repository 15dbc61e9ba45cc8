#pragma once

#include <string>

#include "Platform/Foundation/Bundle.h"

// Facts about the application in a crash report; a value its source lacks is the empty string.
class VXCrashReportAppInfo final : public objc::Object {
 public:
  VXCrashReportAppInfo() = default;
  static objc::Ref<VXCrashReportAppInfo> make(std::string appName, std::string bundleIdentifier,
                                              std::string appVersion, std::string appVersionShort);
  // Read once, now, from the bundle's name, identifier, build version and short version.
  static objc::Ref<VXCrashReportAppInfo> make(const ns::Bundle& bundle);
  OBJC_OBJECT

  void initWithValues(std::string appName, std::string bundleIdentifier, std::string appVersion,
                      std::string appVersionShort);

  const std::string& appName() const { return appName_; }
  const std::string& bundleIdentifier() const { return bundleIdentifier_; }
  const std::string& appVersion() const { return appVersion_; }
  const std::string& appVersionShort() const { return appVersionShort_; }

 private:
  std::string appName_;
  std::string bundleIdentifier_;
  std::string appVersion_;
  std::string appVersionShort_;
};
