/*
 * Makes three kinds of text-field binding: for a string, for a 32-bit integer and for a fixed
 * label. The string and integer families each narrow to their list form, which calls make for that
 * kind, while the label form goes straight to VXUIDataBindingDummy. The NSTextField selectors call
 * these same functions, so Objective-C and C++ callers take one path.
 */
#include "CorvixNativeUI/Data/UIDataBinding/TextFieldBindingAdditions.h"

namespace {

using Field = objc::Ref<ns::TextField>;

// Subclasses of NSTextField inherit these selectors, NSComboBox among them, so sending
// vx_bindToDataKeys: to a combo box binds its text as a string.
const objc::CategoryRegistration category{{
    .className = "NSTextField",
    .instanceMethods = {
        {"vx_bindToDataKeys:", [](const Field& self, std::vector<std::string> keys) { return vx_bindToDataKeys(self, std::move(keys)); }},
        {"vx_bindToDataKey:", [](const Field& self, std::string key) { return vx_bindToDataKey(self, std::move(key)); }},
        {"vx_bind", [](const Field& self) { return vx_bind(self); }},
        {"vx_bindInt32ToDataKeys:",
         [](const Field& self, std::vector<std::string> keys) { return vx_bindInt32ToDataKeys(self, std::move(keys)); }},
        {"vx_bindInt32ToDataKey:", [](const Field& self, std::string key) { return vx_bindInt32ToDataKey(self, std::move(key)); }},
        {"vx_bindInt32", [](const Field& self) { return vx_bindInt32(self); }},
        {"vx_bindLabelWithText:",
         [](const Field& self, const VXUIDataBindingOptionalText& text) { return vx_bindLabelWithText(self, text); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingStringTextField> vx_bindToDataKeys(const Field& field, std::vector<std::string> keys) {
  return VXUIDataBindingStringTextField::make(field, std::move(keys));
}

objc::Ref<VXUIDataBindingStringTextField> vx_bindToDataKey(const Field& field, std::string key) {
  return vx_bindToDataKeys(field, {std::move(key)});
}

objc::Ref<VXUIDataBindingStringTextField> vx_bind(const Field& field) { return vx_bindToDataKeys(field, {}); }

objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32ToDataKeys(const Field& field, std::vector<std::string> keys) {
  return VXUIDataBindingInt32TextField::make(field, std::move(keys));
}

objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32ToDataKey(const Field& field, std::string key) {
  return vx_bindInt32ToDataKeys(field, {std::move(key)});
}

objc::Ref<VXUIDataBindingInt32TextField> vx_bindInt32(const Field& field) { return vx_bindInt32ToDataKeys(field, {}); }

// Takes an optional text instead of keys; nil reaches make as it is and is not turned into an
// empty string here.
objc::Ref<VXUIDataBindingDummy> vx_bindLabelWithText(const Field& field, const VXUIDataBindingOptionalText& text) {
  return VXUIDataBindingDummy::make(field, text);
}
