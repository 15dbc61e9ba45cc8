#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/TextField.h"

// A one-line text field holding the 32-bit integer under the first key, shown in decimal. A save
// takes only a whole number: anything else fails and writes nothing.
class VXUIDataBindingInt32TextField : public VXUIDataBindingBase {
 public:
  VXUIDataBindingInt32TextField() = default;
  static objc::Ref<VXUIDataBindingInt32TextField> make(const objc::Ref<ns::TextField>& textField,
                                                       std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithTextField:dataKeys: on an allocated instance. Writes nothing into the field.
  void initWithTextField(const objc::Ref<ns::TextField>& textField, std::vector<std::string> dataKeys);

  objc::Ref<ns::TextField> textField() const;
  const VXUIDataBindingOptionalText& placeholderText() const { return placeholderText_; }
  // Also the field's placeholder ("" for nil).
  void setPlaceholderText(const VXUIDataBindingOptionalText& text);

  // The number a text stands for: an optional sign and decimal digits, nothing else, within the
  // 32-bit range.
  static std::optional<std::int32_t> number(std::string_view text);

 private:
  VXUIDataBindingOptionalText placeholderText_;
};
