#pragma once

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilOptions.h"

// How a mounted volume is detached.
class VXHDIUtilDetachOptions final : public VXHDIUtilOptions {
 public:
  VXHDIUtilDetachOptions() = default;
  static objc::Ref<VXHDIUtilDetachOptions> make() { return std::make_shared<VXHDIUtilDetachOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXHDIUtilDetachOptions>& defaultOptions();
  OBJC_OBJECT

  bool force() const { return force_; }
  void setForce(bool force) { force_ = force; }

 private:
  bool force_ = false;
};
