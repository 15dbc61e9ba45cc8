/*
 * Holds a number between two bounds: changing a bound passes the current value through
 * setDoubleValue again, so lowering the maximum to 0.5 pulls 0.8 down to 0.5. Strings take the
 * same path.
 */
#pragma once

#include "Platform/AppKit/Control.h"

namespace ns {

// A slider (NSSlider): a value kept within minValue…maxValue, 0…1 until set.
class Slider : public Control {
 public:
  using Control::Control;
  static objc::Ref<Slider> make(Rect frame = {}) { return std::make_shared<Slider>(frame); }
  OBJC_OBJECT

  double minValue() const { NS_MAIN_THREAD_ONLY(); return minValue_; }
  void setMinValue(double value);
  double maxValue() const { NS_MAIN_THREAD_ONLY(); return maxValue_; }
  void setMaxValue(double value);
  void setDoubleValue(double value) override;
  void setStringValue(std::string value) override;

 private:
  double minValue_ = 0;
  double maxValue_ = 1;
};

}  // namespace ns
