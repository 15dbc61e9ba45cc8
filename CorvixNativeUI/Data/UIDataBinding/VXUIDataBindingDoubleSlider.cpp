/*
 * Ties a slider to the double stored under the first data key. The initializer checks the control,
 * passes it with the keys to the base class, and installs one block for each direction; the blocks
 * call the container's double getter and setter through loadKey and saveKey. The number passes
 * through as it is, so range and step remain the slider's own concern.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDoubleSlider.h"

namespace {

using K = VXUIDataBindingDoubleSlider;
constexpr const char* kind = "VXUIDataBindingDoubleSlider";

}  // namespace

VX_CLASS(VXUIDataBindingDoubleSlider,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithSlider:dataKeys:", &K::initWithSlider},
             VXUIDataBindingBase::refusedInitWithView(),
             {"slider", &K::slider},
         });

objc::Ref<VXUIDataBindingDoubleSlider> VXUIDataBindingDoubleSlider::make(const objc::Ref<ns::Slider>& control, std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingDoubleSlider>();
  binding->initWithSlider(control, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingDoubleSlider::initWithSlider(const objc::Ref<ns::Slider>& given, std::vector<std::string> dataKeys) {
  // Checked first, so that the base class and both blocks share one reference already known to be
  // a slider.
  const auto checked = requireView<ns::Slider>(given, kind, "NSSlider");
  VXUIDataBindingBase::initWithView(checked, std::move(dataKeys));
  // The key is copied into the block once, after initWithView has taken the key list. Only the
  // control and the key are captured, so the block does not keep the binding alive.
  installLoadData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.doubleValue(k); },
                   [&](double value) { control->setDoubleValue(value); });
  });
  installSaveData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    // The slider is asked for its value at save time; nothing is cached from the last load.
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setDouble(control->doubleValue(), k); });
  });
  // Installed on the same checked control that the blocks use, so read-only and enabled act
  // together on that slider.
  installEnabledUnlessReadOnly(checked);
}

objc::Ref<ns::Slider> VXUIDataBindingDoubleSlider::slider() const { return requireView<ns::Slider>(view(), kind, "NSSlider"); }
