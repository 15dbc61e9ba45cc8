/*
 * Binds a check box to a Boolean in a data container. The initializer checks the control, hands
 * the keys to the base and installs load, save and enabling blocks, which capture the control and
 * the first key. Loads and saves convert between the Boolean and the control state on the way.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingCheckBox.h"

#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"

namespace {

using K = VXUIDataBindingCheckBox;
constexpr const char* kind = "VXUIDataBindingCheckBox";

}  // namespace

VX_CLASS(VXUIDataBindingCheckBox,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithButton:dataKeys:", &K::initWithButton},
             VXUIDataBindingBase::refusedInitWithView(),
             {"button", &K::button},
         });

objc::Ref<VXUIDataBindingCheckBox> VXUIDataBindingCheckBox::make(const objc::Ref<ns::Button>& control, std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingCheckBox>();
  binding->initWithButton(control, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingCheckBox::initWithButton(const objc::Ref<ns::Button>& given, std::vector<std::string> dataKeys) {
  const auto checked = requireView<ns::Button>(given, kind, "NSButton");
  // The keys are moved into the base here, so the blocks below must take theirs from firstKey()
  // and not from dataKeys, and this call has to come before them.
  VXUIDataBindingBase::initWithView(checked, std::move(dataKeys));
  installLoadData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.boolValue(k); },
                   [&](bool value) { control->setState(vx_controlStateValue(value)); });
  });
  installSaveData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    // The state is read when the save runs, not when the block is installed. A mixed box saves
    // true, so a later load of that value shows it as on.
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setBool(vx_boolValue(control->state()), k); });
  });
  installEnabledUnlessReadOnly(checked);
}

objc::Ref<ns::Button> VXUIDataBindingCheckBox::button() const { return requireView<ns::Button>(view(), kind, "NSButton"); }

void VXUIDataBindingCheckBox::setLabelText(const VXUIDataBindingOptionalText& text) {
  VXUIDataBindingBase::setLabelText(text);
  button()->setTitle(text.value_or(""));
}
