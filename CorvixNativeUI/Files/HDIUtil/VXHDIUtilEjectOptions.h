#pragma once

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilOptions.h"

// How a mounted volume is ejected.
class VXHDIUtilEjectOptions final : public VXHDIUtilOptions {
 public:
  VXHDIUtilEjectOptions() = default;
  static objc::Ref<VXHDIUtilEjectOptions> make() { return std::make_shared<VXHDIUtilEjectOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXHDIUtilEjectOptions>& defaultOptions();
  OBJC_OBJECT

  bool force() const { return force_; }
  void setForce(bool force) { force_ = force; }

 private:
  bool force_ = false;
};
