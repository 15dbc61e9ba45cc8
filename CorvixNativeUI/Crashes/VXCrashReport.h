#pragma once

#include <string>

#include "CorvixNativeUI/Crashes/VXCrashLog.h"
#include "CorvixNativeUI/Crashes/VXCrashReportAppInfo.h"
#include "CorvixNativeUI/Crashes/VXCrashReportSystemInfo.h"
#include "CorvixNativeUI/Crashes/VXCrashReportUserInfo.h"
#include "Platform/Base/Data.h"

// What is sent to the maker after a crash: the crash log and the facts about the application, the
// machine and the user. The facts encode as one pretty-printed JSON document; the log never does.
class VXCrashReport final : public objc::Object {
 public:
  static constexpr const char* notUTF8Description = "Failed to convert JSON data to string";

  VXCrashReport() = default;
  static objc::Ref<VXCrashReport> make(objc::Ref<VXCrashLog> crashLog, objc::Ref<VXCrashReportAppInfo> appInfo,
                                       objc::Ref<VXCrashReportSystemInfo> systemInfo,
                                       objc::Ref<VXCrashReportUserInfo> userInfo);
  OBJC_OBJECT

  void initWithValues(objc::Ref<VXCrashLog> crashLog, objc::Ref<VXCrashReportAppInfo> appInfo,
                      objc::Ref<VXCrashReportSystemInfo> systemInfo, objc::Ref<VXCrashReportUserInfo> userInfo);

  const objc::Ref<VXCrashLog>& crashLog() const { return crashLog_; }
  const objc::Ref<VXCrashReportAppInfo>& appInfo() const { return appInfo_; }
  const objc::Ref<VXCrashReportSystemInfo>& systemInfo() const { return systemInfo_; }
  const objc::Ref<VXCrashReportUserInfo>& userInfo() const { return userInfo_; }

  // "appInfo", "systemInfo", "userInfo" with their strings in order. A text that is not UTF-8
  // fails with the writer's message.
  ns::Result<ns::Data> jsonData() const;
  ns::Result<std::string> jsonString() const;

 private:
  objc::Ref<VXCrashLog> crashLog_;
  objc::Ref<VXCrashReportAppInfo> appInfo_;
  objc::Ref<VXCrashReportSystemInfo> systemInfo_;
  objc::Ref<VXCrashReportUserInfo> userInfo_;
};
