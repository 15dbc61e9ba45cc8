#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDummy.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingInt32TextField.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingStringTextField.h"

// Bindings of a text field: its string, or its 32-bit integer, under the keys (one key, or none).
objc::Ref<VXUIDataBindingStringTextField> vx_bindToDataKeys(const objc::Ref<ns::TextField>& field,
                                                            std::vector<std::string> keys);
objc::Ref<VXUIDataBindingStringTextField> vx_bindToDataKey(const objc::Ref<ns::TextField>& field, std::string key);
objc::Ref<VXUIDataBindingStringTextField> vx_bind(const objc::Ref<ns::TextField>& field);
objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32ToDataKeys(const objc::Ref<ns::TextField>& field,
                                                                std::vector<std::string> keys);
objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32ToDataKey(const objc::Ref<ns::TextField>& field, std::string key);
objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32(const objc::Ref<ns::TextField>& field);
// A fixed label's binding: the text (nil: empty) shows at once, labelText stays nil.
objc::Ref<VXUIDataBindingDummy> vx_bindLabelWithText(const objc::Ref<ns::TextField>& field,
                                                     const VXUIDataBindingOptionalText& text);
