/*
 * Binds a text field to the string under its first data key. The initializer checks the view,
 * hands it to the base class and installs three blocks there: load copies the container's string
 * into the field, save copies the field's text back, and the read-only toggle changes whether the
 * field can be edited. The blocks hold their own reference to the field and a copy of the key. The
 * empty-text validator stands apart and finds its field through the binding it is called with.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingStringTextField.h"

namespace {

using F = VXUIDataBindingStringTextField;
constexpr const char* kind = "VXUIDataBindingStringTextField";

}  // namespace

VX_CLASS(VXUIDataBindingStringTextField,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithTextField:dataKeys:", &F::initWithTextField},
             VXUIDataBindingBase::refusedInitWithView(),
             {"textField", &F::textField},
             {"placeholderText", &F::placeholderText},
             {"setPlaceholderText:", &F::setPlaceholderText},
         });

objc::Ref<VXUIDataBindingStringTextField> VXUIDataBindingStringTextField::make(const objc::Ref<ns::TextField>& textField,
                                                                               std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingStringTextField>();
  binding->initWithTextField(textField, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingStringTextField::initWithTextField(const objc::Ref<ns::TextField>& textField,
                                                       std::vector<std::string> dataKeys) {
  const auto field = requireView<ns::TextField>(textField, kind, "NSTextField");
  // This must come before the blocks are made: it hands over the data keys, and firstKey() is read
  // as each block is built.
  VXUIDataBindingBase::initWithView(field, std::move(dataKeys));
  installLoadData([field, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    // The second block runs with the text that was read, so a failed read leaves the field as it
    // was.
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.string(k); },
                   [&](const std::string& value) { field->setStringValue(value); });
  });
  installSaveData([field, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return saveKey(key, container,
                   [&](VXDataContainer& c, const std::string& k) { return c.setString(field->stringValue(), k); });
  });
  installToggleReadOnly([field](const objc::Ref<VXUIDataBinding>&, bool readOnly) { field->setEditable(!readOnly); });
}

objc::Ref<ns::TextField> VXUIDataBindingStringTextField::textField() const {
  return requireView<ns::TextField>(view(), kind, "NSTextField");
}

void VXUIDataBindingStringTextField::setPlaceholderText(const VXUIDataBindingOptionalText& text) {
  // The text is kept as given, so the getter still answers nil after nil was set, while the field
  // itself shows "".
  placeholderText_ = text;
  textField()->setPlaceholderString(text.value_or(""));
}

VXUIDataBindingStepBlock VXUIDataBindingStringTextField::emptyStringNotAllowedValidator(std::string localizedPropertyName,
                                                                                        objc::Ref<VXLocalizer> localizer) {
  return [name = std::move(localizedPropertyName), localizer = std::move(localizer)](
             const objc::Ref<VXUIDataBinding>& binding, const objc::Ref<VXDataContainer>&) {
    // The validator captures no binding, so one validator can serve several fields. A null binding
    // is passed on as a null view, and a view of another kind ends the program.
    const auto field = requireView<ns::TextField>(binding ? binding->view() : nullptr, kind, "NSTextField");
    return emptyTextError(field->stringValue(), name, localizer);
  };
}
