#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingColorWell.h"

// Bindings of a colour well's colour as hexadecimal text under the keys (one key, or none).
objc::Ref<VXUIDataBindingColorWell> vx_bindToDataKeys(const objc::Ref<ns::ColorWell>& control, std::vector<std::string> keys);
objc::Ref<VXUIDataBindingColorWell> vx_bindToDataKey(const objc::Ref<ns::ColorWell>& control, std::string key);
objc::Ref<VXUIDataBindingColorWell> vx_bind(const objc::Ref<ns::ColorWell>& control);
