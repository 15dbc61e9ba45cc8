#pragma once

#include "Platform/ObjC/Object.h"

// What every disk-image tool run can be told.
class VXHDIUtilOptions : public objc::Object {
 public:
  VXHDIUtilOptions() = default;
  OBJC_OBJECT

  // Seconds; 0 or less runs the tool until it ends.
  double timeout() const { return timeout_; }
  void setTimeout(double seconds) { timeout_ = seconds; }

 private:
  double timeout_ = 0;
};
