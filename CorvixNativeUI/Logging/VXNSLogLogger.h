/*
 * Declares a logger whose only state is one switch, which the log call reads for every message.
 */
#pragma once

#include <atomic>

#include "CorvixNativeUI/Logging/VXLogger.h"

// Writes each message as one console line to the system log.
class VXNSLogLogger final : public objc::Object, public VXLogger {
 public:
  static objc::Ref<VXNSLogLogger> make() { return std::make_shared<VXNSLogLogger>(); }
  const objc::Class& objcClass() const override;

  bool useLogLevelSymbols() const { return useLogLevelSymbols_.load(); }
  void setUseLogLevelSymbols(bool use) { useLogLevelSymbols_.store(use); }
  void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
           const std::string& details) override;

 private:
  // Atomic, so one thread may change the setting while others log without a lock. Symbols are on
  // until switched off.
  std::atomic<bool> useLogLevelSymbols_{true};
};
