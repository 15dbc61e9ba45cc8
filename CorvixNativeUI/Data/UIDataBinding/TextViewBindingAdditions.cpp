/*
 * Creates text-view bindings by one path: the NSTextView selectors call the C++ functions, whose
 * one-key and keyless forms go through the list form to VXUIDataBindingTextView::make.
 */
#include "CorvixNativeUI/Data/UIDataBinding/TextViewBindingAdditions.h"

namespace {

using TextView = objc::Ref<ns::TextView>;

const objc::CategoryRegistration category{{
    .className = "NSTextView",
    .instanceMethods = {
        {"vx_bindToDataKeys:", [](const TextView& self, std::vector<std::string> keys) { return vx_bindToDataKeys(self, std::move(keys)); }},
        {"vx_bindToDataKey:", [](const TextView& self, std::string key) { return vx_bindToDataKey(self, std::move(key)); }},
        {"vx_bind", [](const TextView& self) { return vx_bind(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingTextView> vx_bindToDataKeys(const TextView& textView, std::vector<std::string> keys) {
  return VXUIDataBindingTextView::make(textView, std::move(keys));
}

// The key is taken by value and moved on; passing "a" here gives the same key list as passing
// {"a"} to vx_bindToDataKeys.
objc::Ref<VXUIDataBindingTextView> vx_bindToDataKey(const TextView& textView, std::string key) {
  return vx_bindToDataKeys(textView, {std::move(key)});
}

objc::Ref<VXUIDataBindingTextView> vx_bind(const TextView& textView) { return vx_bindToDataKeys(textView, {}); }
