#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDoubleSlider.h"

// Bindings of a slider's double under the keys (one key, or none).
objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDoubleToDataKeys(const objc::Ref<ns::Slider>& control, std::vector<std::string> keys);
objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDoubleToDataKey(const objc::Ref<ns::Slider>& control, std::string key);
objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDouble(const objc::Ref<ns::Slider>& control);
