#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingPopupButton.h"

// Bindings of a pop-up button's selection as a 32-bit number under the keys (one key, or none).
objc::Ref<VXUIDataBindingPopupButton> vx_bindToDataKeys(const objc::Ref<ns::PopUpButton>& control, std::vector<std::string> keys);
objc::Ref<VXUIDataBindingPopupButton> vx_bindToDataKey(const objc::Ref<ns::PopUpButton>& control, std::string key);
objc::Ref<VXUIDataBindingPopupButton> vx_bind(const objc::Ref<ns::PopUpButton>& control);
