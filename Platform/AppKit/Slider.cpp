#include "Platform/AppKit/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ns {

OBJC_CLASS(Slider, "NSSlider",
           .alloc = objc::allocate<Slider>,
           .superclass = "NSControl",
           .instanceMethods = {
               {"minValue", &Slider::minValue},
               {"setMinValue:", &Slider::setMinValue},
               {"maxValue", &Slider::maxValue},
               {"setMaxValue:", &Slider::setMaxValue},
           });

void Slider::setMinValue(double value) {
  NS_MAIN_THREAD_ONLY();
  minValue_ = value;
  setDoubleValue(doubleValue());
}

void Slider::setMaxValue(double value) {
  NS_MAIN_THREAD_ONLY();
  maxValue_ = value;
  setDoubleValue(doubleValue());
}

void Slider::setDoubleValue(double value) {
  NS_MAIN_THREAD_ONLY();
  // With the bounds crossed, the maximum wins, as the platform's slider keeps it; a value that is
  // not a number is the minimum.
  if (std::isnan(value)) value = minValue_;
  Control::setDoubleValue(std::min(std::max(value, minValue_), maxValue_));
}

void Slider::setStringValue(std::string value) { setDoubleValue(std::strtod(value.c_str(), nullptr)); }

}  // namespace ns
