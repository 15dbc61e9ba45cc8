/*
 * Ties a slider's double to data keys: the NSSlider selectors pass to the C++ functions, and the
 * one-key and keyless forms reduce to the list form, which creates the binding.
 */
#include "CorvixNativeUI/Data/UIDataBinding/SliderBindingAdditions.h"

namespace {

using Control = objc::Ref<ns::Slider>;

// A selector takes one argument for each colon, so vx_bindDouble has none and its lambda receives
// just the slider.
const objc::CategoryRegistration category{{
    .className = "NSSlider",
    .instanceMethods = {
        {"vx_bindDoubleToDataKeys:", [](const Control& self, std::vector<std::string> keys) { return vx_bindDoubleToDataKeys(self, std::move(keys)); }},
        {"vx_bindDoubleToDataKey:", [](const Control& self, std::string key) { return vx_bindDoubleToDataKey(self, std::move(key)); }},
        {"vx_bindDouble", [](const Control& self) { return vx_bindDouble(self); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDoubleToDataKeys(const Control& control, std::vector<std::string> keys) {
  return VXUIDataBindingDoubleSlider::make(control, std::move(keys));
}

objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDoubleToDataKey(const Control& control, std::string key) { return vx_bindDoubleToDataKeys(control, {std::move(key)}); }

objc::Ref<VXUIDataBindingDoubleSlider> vx_bindDouble(const Control& control) { return vx_bindDoubleToDataKeys(control, {}); }
