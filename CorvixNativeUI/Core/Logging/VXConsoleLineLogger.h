#pragma once

#include <atomic>
#include <vector>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"

// What the console and system-log loggers share: the symbols switch and the console line; each
// writes the line to its own medium.
class VXConsoleLineLogger : public objc::Object, public VXLogger {
 public:
  bool useLogLevelSymbols() const { return useLogLevelSymbols_.load(); }
  void setUseLogLevelSymbols(bool use) { useLogLevelSymbols_.store(use); }
  void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
           const std::string& details) final;

  // The selectors both loggers answer.
  static std::vector<objc::MethodDef> instanceMethods();

 protected:
  virtual void write(const std::string& line) = 0;

 private:
  std::atomic<bool> useLogLevelSymbols_{true};
};
