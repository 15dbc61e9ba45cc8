/*
 * Makes pop-up button bindings for C++ callers and, through a category on NSPopUpButton, for
 * Objective-C callers; each selector forwards to the C++ function of the same name.
 */
#include "CorvixNativeUI/Data/UIDataBinding/PopUpButtonBindingAdditions.h"

namespace {

using Control = objc::Ref<ns::PopUpButton>;

const objc::CategoryRegistration category{{
    .className = "NSPopUpButton",
    .instanceMethods = {
        {"vx_bindToDataKeys:", [](const Control& self, std::vector<std::string> keys) { return vx_bindToDataKeys(self, std::move(keys)); }},
        {"vx_bindToDataKey:", [](const Control& self, std::string key) { return vx_bindToDataKey(self, std::move(key)); }},
        {"vx_bind", [](const Control& self) { return vx_bind(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingPopupButton> vx_bindToDataKeys(const Control& control, std::vector<std::string> keys) {
  return VXUIDataBindingPopupButton::make(control, std::move(keys));
}

objc::Ref<VXUIDataBindingPopupButton> vx_bindToDataKey(const Control& control, std::string key) { return vx_bindToDataKeys(control, {std::move(key)}); }

// The absence of a key is passed on as an empty list, not as a list holding an empty string, which
// would count as one key.
objc::Ref<VXUIDataBindingPopupButton> vx_bind(const Control& control) { return vx_bindToDataKeys(control, {}); }
