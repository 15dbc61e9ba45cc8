/*
 * Holds the email address and comment of a crash report and exposes them to the Objective-C
 * bridge. The bridge initialiser and make both store through initWithValues, without trimming or
 * checking the text, so an empty string is a valid value for either.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportUserInfo.h"

#include "CorvixNativeUI/Crashes/CrashReportArguments.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashReportUserInfo;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithEmailAddress:userComment:",
       [](Self& self, const objc::Value& address, const objc::Value& comment) {
         // Passed with both arguments so that a failure can name the method that was called. A nil
         // comment raises instead of becoming an empty one.
         constexpr const char* selector = "-[VXCrashReportUserInfo initWithEmailAddress:userComment:]";
         self.initWithValues(crashreport::requiredString(address, selector),
                             crashreport::requiredString(comment, selector));
       }},
      {"emailAddress", &Self::emailAddress},
      {"userComment", &Self::userComment},
  };
}

}  // namespace

VX_CLASS(VXCrashReportUserInfo, .instanceMethods = methods());

objc::Ref<Self> Self::make(std::string emailAddress, std::string userComment) {
  auto info = std::make_shared<Self>();
  info->initWithValues(std::move(emailAddress), std::move(userComment));
  return info;
}

void Self::initWithValues(std::string emailAddress, std::string userComment) {
  emailAddress_ = std::move(emailAddress);
  userComment_ = std::move(userComment);
}
