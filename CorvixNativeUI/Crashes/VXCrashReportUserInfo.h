#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// What the user entered for a crash report, kept as typed.
class VXCrashReportUserInfo final : public objc::Object {
 public:
  VXCrashReportUserInfo() = default;
  static objc::Ref<VXCrashReportUserInfo> make(std::string emailAddress, std::string userComment);
  OBJC_OBJECT

  void initWithValues(std::string emailAddress, std::string userComment);

  const std::string& emailAddress() const { return emailAddress_; }
  const std::string& userComment() const { return userComment_; }

 private:
  std::string emailAddress_;
  std::string userComment_;
};
