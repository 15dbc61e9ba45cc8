#pragma once

#include <string>

#include "CorvixNativeUI/Desktop/System/VXSystemInformation.h"

// Facts about the machine in a crash report; all empty when the user does not share them.
class VXCrashReportSystemInfo final : public objc::Object {
 public:
  VXCrashReportSystemInfo() = default;
  static objc::Ref<VXCrashReportSystemInfo> make(std::string osVersion, std::string modelIdentifier,
                                                 std::string processorName);
  // Read once, now, in the order version, model, processor.
  static objc::Ref<VXCrashReportSystemInfo> make(const VXSystemInformation& information);
  // One shared instance with three empty strings.
  static const objc::Ref<VXCrashReportSystemInfo>& empty();
  OBJC_OBJECT

  void initWithValues(std::string osVersion, std::string modelIdentifier, std::string processorName);

  const std::string& osVersion() const { return osVersion_; }
  const std::string& modelIdentifier() const { return modelIdentifier_; }
  const std::string& processorName() const { return processorName_; }

 private:
  std::string osVersion_;
  std::string modelIdentifier_;
  std::string processorName_;
};
