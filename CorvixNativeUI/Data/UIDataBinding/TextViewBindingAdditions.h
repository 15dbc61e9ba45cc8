#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingTextView.h"

// Bindings of a text view's whole text under the keys (one key, or none).
objc::Ref<VXUIDataBindingTextView> vx_bindToDataKeys(const objc::Ref<ns::TextView>& textView,
                                                     std::vector<std::string> keys);
objc::Ref<VXUIDataBindingTextView> vx_bindToDataKey(const objc::Ref<ns::TextView>& textView, std::string key);
objc::Ref<VXUIDataBindingTextView> vx_bind(const objc::Ref<ns::TextView>& textView);
