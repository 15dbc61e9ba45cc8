#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/DatePicker.h"

// A date picker holding the date under the first key.
// Read-only disables it; it is enabled only while the binding is enabled and not read-only.
class VXUIDataBindingDatePicker : public VXUIDataBindingBase {
 public:
  VXUIDataBindingDatePicker() = default;
  static objc::Ref<VXUIDataBindingDatePicker> make(const objc::Ref<ns::DatePicker>& control, std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithDatePicker:dataKeys: on an allocated instance. Writes nothing into the control.
  void initWithDatePicker(const objc::Ref<ns::DatePicker>& control, std::vector<std::string> dataKeys);

  objc::Ref<ns::DatePicker> datePicker() const;
};
