/*
 * Attaches data bindings to combo boxes, as free functions and as methods of the runtime's
 * NSComboBox class. Both routes end in the function that takes a list of keys, which creates the
 * binding.
 */
#include "CorvixNativeUI/Data/UIDataBinding/ComboBoxBindingAdditions.h"

namespace {

using Box = objc::Ref<ns::ComboBox>;

// The constant registers the methods through its constructor; nothing else uses it.
const objc::CategoryRegistration category{{
    .className = "NSComboBox",
    .instanceMethods = {
        {"vx_bindComboBoxToDataKeys:",
         [](const Box& self, std::vector<std::string> keys) { return vx_bindComboBoxToDataKeys(self, std::move(keys)); }},
        {"vx_bindComboBoxToDataKey:", [](const Box& self, std::string key) { return vx_bindComboBoxToDataKey(self, std::move(key)); }},
        {"vx_bindComboBox", [](const Box& self) { return vx_bindComboBox(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingComboBox> vx_bindComboBoxToDataKeys(const Box& comboBox, std::vector<std::string> keys) {
  return VXUIDataBindingComboBox::make(comboBox, std::move(keys));
}

objc::Ref<VXUIDataBindingComboBox> vx_bindComboBoxToDataKey(const Box& comboBox, std::string key) {
  return vx_bindComboBoxToDataKeys(comboBox, {std::move(key)});
}

// The empty braces pass a list without keys.
objc::Ref<VXUIDataBindingComboBox> vx_bindComboBox(const Box& comboBox) { return vx_bindComboBoxToDataKeys(comboBox, {}); }
