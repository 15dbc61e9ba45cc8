#pragma once

#include "CorvixNativeUI/Core/Logging/VXConsoleLineLogger.h"

// Writes each message as one console line on standard output.
class VXPrintLogger final : public VXConsoleLineLogger {
 public:
  static objc::Ref<VXPrintLogger> make() { return std::make_shared<VXPrintLogger>(); }
  OBJC_OBJECT

 protected:
  void write(const std::string& line) override;
};
