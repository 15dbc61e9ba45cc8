/*
 * Ties a date picker to the date stored under the first data key. Initialization checks the
 * control's type, hands it to the base class, then installs a load block that moves the date from
 * container to picker and a save block that moves it back. Both blocks work through the base
 * helpers loadKey and saveKey, which receive the typed getter or setter as a callable.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDatePicker.h"

namespace {

using K = VXUIDataBindingDatePicker;
constexpr const char* kind = "VXUIDataBindingDatePicker";

}  // namespace

VX_CLASS(VXUIDataBindingDatePicker,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithDatePicker:dataKeys:", &K::initWithDatePicker},
             VXUIDataBindingBase::refusedInitWithView(),
             {"datePicker", &K::datePicker},
         });

objc::Ref<VXUIDataBindingDatePicker> VXUIDataBindingDatePicker::make(const objc::Ref<ns::DatePicker>& control, std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingDatePicker>();
  binding->initWithDatePicker(control, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingDatePicker::initWithDatePicker(const objc::Ref<ns::DatePicker>& given, std::vector<std::string> dataKeys) {
  // The type is checked before the base class gets the view, and the checked reference is the one
  // used from here on.
  const auto checked = requireView<ns::DatePicker>(given, kind, "NSDatePicker");
  VXUIDataBindingBase::initWithView(checked, std::move(dataKeys));
  // The block captures the control and a copy of the first key but not the binding, so a binding
  // that stores it does not keep itself alive. The key is read after initWithView, which is what
  // receives the key list.
  installLoadData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.date(k); },
                   [&](const ns::Date& value) { control->setDateValue(value); });
  });
  installSaveData([control = checked, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                                       const objc::Ref<VXDataContainer>& container) {
    // The picker's date is read when the block runs, so a save takes the date shown at that
    // moment.
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setDate(control->dateValue(), k); });
  });
  installEnabledUnlessReadOnly(checked);
}

// The base class hands the view back untyped, so the same check turns it into a date picker again.
objc::Ref<ns::DatePicker> VXUIDataBindingDatePicker::datePicker() const { return requireView<ns::DatePicker>(view(), kind, "NSDatePicker"); }
