/*
 * Gives date pickers their bindings by two routes, C++ functions and Objective-C selectors on
 * NSDatePicker, which both end in the same VXUIDataBindingDatePicker::make call.
 */
#include "CorvixNativeUI/Data/UIDataBinding/DatePickerBindingAdditions.h"

namespace {

using Control = objc::Ref<ns::DatePicker>;

const objc::CategoryRegistration category{{
    .className = "NSDatePicker",
    .instanceMethods = {
        {"vx_bindToDataKeys:", [](const Control& self, std::vector<std::string> keys) { return vx_bindToDataKeys(self, std::move(keys)); }},
        {"vx_bindToDataKey:", [](const Control& self, std::string key) { return vx_bindToDataKey(self, std::move(key)); }},
        {"vx_bind", [](const Control& self) { return vx_bind(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingDatePicker> vx_bindToDataKeys(const Control& control, std::vector<std::string> keys) {
  return VXUIDataBindingDatePicker::make(control, std::move(keys));
}

// The single key becomes a one-element list, so a change to the creation step in vx_bindToDataKeys
// reaches this form too.
objc::Ref<VXUIDataBindingDatePicker> vx_bindToDataKey(const Control& control, std::string key) { return vx_bindToDataKeys(control, {std::move(key)}); }

objc::Ref<VXUIDataBindingDatePicker> vx_bind(const Control& control) { return vx_bindToDataKeys(control, {}); }
