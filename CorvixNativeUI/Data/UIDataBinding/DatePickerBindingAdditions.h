#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDatePicker.h"

// Bindings of a date picker's date under the keys (one key, or none).
objc::Ref<VXUIDataBindingDatePicker> vx_bindToDataKeys(const objc::Ref<ns::DatePicker>& control, std::vector<std::string> keys);
objc::Ref<VXUIDataBindingDatePicker> vx_bindToDataKey(const objc::Ref<ns::DatePicker>& control, std::string key);
objc::Ref<VXUIDataBindingDatePicker> vx_bind(const objc::Ref<ns::DatePicker>& control);
