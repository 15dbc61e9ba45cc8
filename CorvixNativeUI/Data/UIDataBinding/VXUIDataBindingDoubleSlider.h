#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/Slider.h"

// A slider holding the double under the first key, neither scaled nor limited by the binding.
// Read-only disables it; it is enabled only while the binding is enabled and not read-only.
class VXUIDataBindingDoubleSlider : public VXUIDataBindingBase {
 public:
  VXUIDataBindingDoubleSlider() = default;
  static objc::Ref<VXUIDataBindingDoubleSlider> make(const objc::Ref<ns::Slider>& control, std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithSlider:dataKeys: on an allocated instance. Writes nothing into the control.
  void initWithSlider(const objc::Ref<ns::Slider>& control, std::vector<std::string> dataKeys);

  objc::Ref<ns::Slider> slider() const;
};
