#pragma once

#include <functional>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/ComboBox.h"

// A combo box holding the string under the first key, with entries that can be worked out for each
// container being loaded. A loaded value need not be one of the entries.
class VXUIDataBindingComboBox : public VXUIDataBindingBase {
 public:
  using ItemsProvider = std::function<std::vector<std::string>(const objc::Ref<VXUIDataBindingComboBox>& binding,
                                                               const objc::Ref<VXDataContainer>& container)>;

  VXUIDataBindingComboBox() = default;
  static objc::Ref<VXUIDataBindingComboBox> make(const objc::Ref<ns::ComboBox>& comboBox,
                                                 std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithComboBox:dataKeys: on an allocated instance. Writes nothing into the box.
  void initWithComboBox(const objc::Ref<ns::ComboBox>& comboBox, std::vector<std::string> dataKeys);

  objc::Ref<ns::ComboBox> comboBox() const;
  const VXUIDataBindingOptionalText& placeholderText() const { return placeholderText_; }
  // Also the box's placeholder ("" for nil).
  void setPlaceholderText(const VXUIDataBindingOptionalText& text);
  const std::vector<std::string>& items() const { return items_; }
  // Replaces the box's entries with these. Until the first set the box keeps the entries it has.
  void setItems(std::vector<std::string> items);
  // Asked for the entries before each load with a key; nil keeps the entries.
  const ItemsProvider& itemsForDataContainer() const { return itemsForDataContainer_; }
  void setItemsForDataContainer(ItemsProvider provider) { itemsForDataContainer_ = std::move(provider); }

  // A validator failing an empty box (text of blanks passes), for validateDataForSavingToDataContainer.
  static VXUIDataBindingStepBlock emptyStringNotAllowedValidator(std::string localizedPropertyName,
                                                                 objc::Ref<VXLocalizer> localizer);

 private:
  VXUIDataBindingOptionalText placeholderText_;
  std::vector<std::string> items_;
  ItemsProvider itemsForDataContainer_;
};
