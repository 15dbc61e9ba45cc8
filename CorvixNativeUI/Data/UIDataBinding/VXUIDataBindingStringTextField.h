#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/TextField.h"

// A one-line text field holding the string under the first key; read-only makes it not editable.
class VXUIDataBindingStringTextField : public VXUIDataBindingBase {
 public:
  VXUIDataBindingStringTextField() = default;
  static objc::Ref<VXUIDataBindingStringTextField> make(const objc::Ref<ns::TextField>& textField,
                                                        std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithTextField:dataKeys: on an allocated instance. Writes nothing into the field.
  void initWithTextField(const objc::Ref<ns::TextField>& textField, std::vector<std::string> dataKeys);

  objc::Ref<ns::TextField> textField() const;
  const VXUIDataBindingOptionalText& placeholderText() const { return placeholderText_; }
  // Also the field's placeholder ("" for nil).
  void setPlaceholderText(const VXUIDataBindingOptionalText& text);

  // A validator failing an empty field (text of blanks passes), for validateDataForSavingToDataContainer.
  static VXUIDataBindingStepBlock emptyStringNotAllowedValidator(std::string localizedPropertyName,
                                                                 objc::Ref<VXLocalizer> localizer);

 private:
  VXUIDataBindingOptionalText placeholderText_;
};
