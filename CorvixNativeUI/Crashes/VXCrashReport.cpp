/*
 * Holds a crash log beside three sets of facts and encodes the facts as JSON on request. Message
 * senders arrive through the method table, whose initializer checks its arguments first, while C++
 * callers use make, which stores what it is given; both routes end in initWithValues. The string
 * form is built from the data form, so the layout of the document is decided in one place. Nothing
 * is cached: each call encodes the facts anew and answers either the value or an error.
 */
#include "CorvixNativeUI/Crashes/VXCrashReport.h"

#include <nlohmann/json.hpp>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Crashes/CrashReportArguments.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashReport;

// Nil and an object that does not convert both leave the reference empty, so one check reports
// them alike, with the selector and what it required instead of the conversion error.
objc::Ref<VXCrashLog> requiredCrashLog(const objc::Value& value, const char* selector) {
  objc::Ref<VXCrashLog> log;
  if (!value.isNil()) {
    try {
      log = objc::from<objc::Ref<VXCrashLog>>(value);
    } catch (const objc::ConversionError&) {
    }
  }
  if (!log) crashreport::invalidArgument(selector, "a crash log is required");
  return log;
}

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithCrashLog:appInfo:systemInfo:userInfo:",
       [](Self& self, const objc::Value& log, const objc::Value& app, const objc::Value& system,
          const objc::Value& user) {
         constexpr const char* selector = "-[VXCrashReport initWithCrashLog:appInfo:systemInfo:userInfo:]";
         // The checks run before initWithValues is entered, so an exception from one leaves self
         // as it was. C++ does not fix the order of arguments, so which of two bad ones is
         // reported first is open.
         self.initWithValues(requiredCrashLog(log, selector),
                             crashreport::requiredObject<VXCrashReportAppInfo>(app, selector),
                             crashreport::requiredObject<VXCrashReportSystemInfo>(system, selector),
                             crashreport::requiredObject<VXCrashReportUserInfo>(user, selector));
       }},
      {"crashLog", &Self::crashLog},
      {"appInfo", &Self::appInfo},
      {"systemInfo", &Self::systemInfo},
      {"userInfo", &Self::userInfo},
      {"jsonDataWithError:", &Self::jsonData},
      {"jsonStringWithError:", &Self::jsonString},
  };
}

}  // namespace

VX_CLASS(VXCrashReport, .instanceMethods = methods());

objc::Ref<Self> Self::make(objc::Ref<VXCrashLog> crashLog, objc::Ref<VXCrashReportAppInfo> appInfo,
                           objc::Ref<VXCrashReportSystemInfo> systemInfo, objc::Ref<VXCrashReportUserInfo> userInfo) {
  auto report = std::make_shared<Self>();
  report->initWithValues(std::move(crashLog), std::move(appInfo), std::move(systemInfo), std::move(userInfo));
  return report;
}

void Self::initWithValues(objc::Ref<VXCrashLog> crashLog, objc::Ref<VXCrashReportAppInfo> appInfo,
                          objc::Ref<VXCrashReportSystemInfo> systemInfo, objc::Ref<VXCrashReportUserInfo> userInfo) {
  crashLog_ = std::move(crashLog);
  appInfo_ = std::move(appInfo);
  systemInfo_ = std::move(systemInfo);
  userInfo_ = std::move(userInfo);
}

// Dereferences the three fact objects, so they must be set before this is called; the log is not
// touched here.
ns::Result<ns::Data> Self::jsonData() const {
  // The ordered type keeps keys as inserted. Plain nlohmann::json would sort them and put
  // "appVersion" before "bundleIdentifier".
  nlohmann::ordered_json document;
  document["appInfo"] = {{"appName", appInfo_->appName()},
                         {"bundleIdentifier", appInfo_->bundleIdentifier()},
                         {"appVersion", appInfo_->appVersion()},
                         {"appVersionShort", appInfo_->appVersionShort()}};
  document["systemInfo"] = {{"osVersion", systemInfo_->osVersion()},
                            {"modelIdentifier", systemInfo_->modelIdentifier()},
                            {"processorName", systemInfo_->processorName()}};
  document["userInfo"] = {{"emailAddress", userInfo_->emailAddress()}, {"userComment", userInfo_->userComment()}};
  try {
    // Indents by two spaces. With its default error handler dump throws on invalid UTF-8, so no
    // partly written document gets out.
    return ns::Data::fromString(document.dump(2));
  } catch (const nlohmann::json::exception& e) {
    // A text that is not UTF-8 (a firmware's model name, say) cannot be written.
    return ns::failure(vx_errorWithDescription(e.what()));
  }
}

ns::Result<std::string> Self::jsonString() const {
  auto data = jsonData();
  if (!data) return ns::failure(data.error());
  std::string text(reinterpret_cast<const char*>(data->bytes().data()), data->bytes().size());
  if (!ns::text::isValidUTF8(text)) return ns::failure(vx_errorWithDescription(notUTF8Description));
  return text;
}
