/*
 * Binds a combo box to a string in a data container and manages its entries and placeholder. The
 * initializer installs the load, save and read-only blocks. A load with a key first asks the items
 * provider, if there is one, for entries that suit the container, then sets the text; a save takes
 * whatever text the box holds.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingComboBox.h"

namespace {

using C = VXUIDataBindingComboBox;
constexpr const char* kind = "VXUIDataBindingComboBox";

}  // namespace

VX_CLASS(VXUIDataBindingComboBox,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithComboBox:dataKeys:", &C::initWithComboBox},
             VXUIDataBindingBase::refusedInitWithView(),
             {"comboBox", &C::comboBox},
             {"placeholderText", &C::placeholderText},
             {"setPlaceholderText:", &C::setPlaceholderText},
             {"items", &C::items},
             {"setItems:", &C::setItems},
             {"itemsForDataContainer", &C::itemsForDataContainer},
             {"setItemsForDataContainer:", &C::setItemsForDataContainer},
         });

objc::Ref<VXUIDataBindingComboBox> VXUIDataBindingComboBox::make(const objc::Ref<ns::ComboBox>& comboBox,
                                                                 std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingComboBox>();
  binding->initWithComboBox(comboBox, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingComboBox::initWithComboBox(const objc::Ref<ns::ComboBox>& comboBox,
                                               std::vector<std::string> dataKeys) {
  const auto box = requireView<ns::ComboBox>(comboBox, kind, "NSComboBox");
  VXUIDataBindingBase::initWithView(box, std::move(dataKeys));
  // The load block needs the binding for its provider and entries, but the binding stores that
  // block. A strong reference would form a cycle and neither would be freed.
  const objc::Weak<VXUIDataBindingComboBox> weak = std::static_pointer_cast<VXUIDataBindingComboBox>(self());
  installLoadData([box, weak, key = firstKey()](const objc::Ref<VXUIDataBinding>&,
                                               const objc::Ref<VXDataContainer>& container) -> ns::ErrorRef {
    const auto binding = weak.lock();
    // Without a key the load succeeds at once, and the provider is not asked.
    if (!binding || !key) return nullptr;
    // The provider is looked up at each load, so one set after creation takes effect. Its result
    // goes through setItems, so items() reports the same entries as the box, even if reading the
    // value then fails.
    if (const auto provider = binding->itemsForDataContainer()) binding->setItems(provider(binding, container));
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.string(k); },
                   [&](const std::string& value) { box->setStringValue(value); });
  });
  installSaveData([box, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setString(box->stringValue(), k); });
  });
  // Only editing is switched here; enabling stays with the block the base installed.
  installToggleReadOnly([box](const objc::Ref<VXUIDataBinding>&, bool readOnly) { box->setEditable(!readOnly); });
}

objc::Ref<ns::ComboBox> VXUIDataBindingComboBox::comboBox() const {
  return requireView<ns::ComboBox>(view(), kind, "NSComboBox");
}

void VXUIDataBindingComboBox::setPlaceholderText(const VXUIDataBindingOptionalText& text) {
  // The stored value stays nil while the box gets an empty text, so placeholderText() can still
  // tell the two apart.
  placeholderText_ = text;
  comboBox()->setPlaceholderString(text.value_or(""));
}

void VXUIDataBindingComboBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  const auto box = comboBox();
  // Old entries are removed first because addItems appends: setting {"a"} and then {"b"} would
  // otherwise show both. The array is built from items_, as the parameter has been moved from.
  box->removeAllItems();
  box->addItems(objc::Array(items_.begin(), items_.end()));
}

VXUIDataBindingStepBlock VXUIDataBindingComboBox::emptyStringNotAllowedValidator(std::string localizedPropertyName,
                                                                                 objc::Ref<VXLocalizer> localizer) {
  return [name = std::move(localizedPropertyName), localizer = std::move(localizer)](
             const objc::Ref<VXUIDataBinding>& binding, const objc::Ref<VXDataContainer>&) {
    // The box comes from the binding passed at call time, so one validator can serve several combo
    // box bindings. A null binding or another kind of view stops the program in requireView.
    const auto box = requireView<ns::ComboBox>(binding ? binding->view() : nullptr, kind, "NSComboBox");
    return emptyTextError(box->stringValue(), name, localizer);
  };
}
