#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingComboBox.h"

// Combo-box bindings under the keys (one key, or none). A combo box is a text field too: its
// vx_bind… methods of the text field make text-field bindings.
objc::Ref<VXUIDataBindingComboBox> vx_bindComboBoxToDataKeys(const objc::Ref<ns::ComboBox>& comboBox,
                                                             std::vector<std::string> keys);
objc::Ref<VXUIDataBindingComboBox> vx_bindComboBoxToDataKey(const objc::Ref<ns::ComboBox>& comboBox, std::string key);
objc::Ref<VXUIDataBindingComboBox> vx_bindComboBox(const objc::Ref<ns::ComboBox>& comboBox);
