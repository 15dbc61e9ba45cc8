#pragma once

#include "CorvixNativeUI/Core/Logging/VXLogger.h"

// Drops every message; serves wherever a logger is required but nothing should be written.
class VXNilLogger final : public objc::Object, public VXLogger {
 public:
  static objc::Ref<VXNilLogger> make() { return std::make_shared<VXNilLogger>(); }
  static const objc::Ref<VXNilLogger>& shared();
  OBJC_OBJECT

  void log(const std::string&, VXLogLevel, const objc::Ref<VXLogCategory>&, const std::string&) override {}
};
