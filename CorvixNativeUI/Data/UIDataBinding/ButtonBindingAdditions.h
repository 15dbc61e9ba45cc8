#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingButton.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingCheckBox.h"

// A push button's binding, with a title (nil: empty) or keeping the button's own.
objc::Ref<VXUIDataBindingButton> vx_bindWithTitle(const objc::Ref<ns::Button>& button, const VXUIDataBindingOptionalText& title);
objc::Ref<VXUIDataBindingButton> vx_bindButton(const objc::Ref<ns::Button>& button);
// Bindings of a check box's state under the keys (one key, or none).
objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBoxToDataKeys(const objc::Ref<ns::Button>& button,
                                                             std::vector<std::string> keys);
objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBoxToDataKey(const objc::Ref<ns::Button>& button, std::string key);
objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBox(const objc::Ref<ns::Button>& button);
