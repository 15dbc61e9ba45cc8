/*
 * Attaches data bindings to buttons, both as free functions and as methods of the runtime's
 * NSButton class. The runtime entries forward to the free functions, which create a push button
 * binding or a check box binding. The check box forms with one key or none go through the form
 * that takes a list.
 */
#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"

namespace {

using Button = objc::Ref<ns::Button>;

// Constructing this constant registers the methods, so nothing has to refer to it by name.
const objc::CategoryRegistration category{{
    .className = "NSButton",
    .instanceMethods = {
        {"vx_bindWithTitle:", [](const Button& self, const VXUIDataBindingOptionalText& title) { return vx_bindWithTitle(self, title); }},
        {"vx_bindButton", [](const Button& self) { return vx_bindButton(self); }},
        {"vx_bindCheckBoxToDataKeys:",
         [](const Button& self, std::vector<std::string> keys) { return vx_bindCheckBoxToDataKeys(self, std::move(keys)); }},
        {"vx_bindCheckBoxToDataKey:", [](const Button& self, std::string key) { return vx_bindCheckBoxToDataKey(self, std::move(key)); }},
        {"vx_bindCheckBox", [](const Button& self) { return vx_bindCheckBox(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingButton> vx_bindWithTitle(const Button& button, const VXUIDataBindingOptionalText& title) {
  return VXUIDataBindingButton::make(button, title);
}

objc::Ref<VXUIDataBindingButton> vx_bindButton(const Button& button) { return VXUIDataBindingButton::make(button); }

objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBoxToDataKeys(const Button& button, std::vector<std::string> keys) {
  return VXUIDataBindingCheckBox::make(button, std::move(keys));
}

objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBoxToDataKey(const Button& button, std::string key) {
  // The braces make a list with one element, and the key is moved into it.
  return vx_bindCheckBoxToDataKeys(button, {std::move(key)});
}

// An empty list stands for a check box bound without a key.
objc::Ref<VXUIDataBindingCheckBox> vx_bindCheckBox(const Button& button) { return vx_bindCheckBoxToDataKeys(button, {}); }
