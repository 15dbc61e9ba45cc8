#pragma once

#include "CorvixNativeUI/Core/Logging/VXConsoleLineLogger.h"

// Writes each message as one console line to the system log.
class VXNSLogLogger final : public VXConsoleLineLogger {
 public:
  static objc::Ref<VXNSLogLogger> make() { return std::make_shared<VXNSLogLogger>(); }
  OBJC_OBJECT

 protected:
  void write(const std::string& line) override;
};
