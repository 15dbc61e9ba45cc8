#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/Button.h"

// A check box holding the Boolean under the first key: on and mixed save true, a load sets on or off.
// Its label text is its title.
// Read-only disables it; it is enabled only while the binding is enabled and not read-only.
class VXUIDataBindingCheckBox : public VXUIDataBindingBase {
 public:
  VXUIDataBindingCheckBox() = default;
  static objc::Ref<VXUIDataBindingCheckBox> make(const objc::Ref<ns::Button>& control, std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithButton:dataKeys: on an allocated instance. Writes nothing into the control.
  void initWithButton(const objc::Ref<ns::Button>& control, std::vector<std::string> dataKeys);

  objc::Ref<ns::Button> button() const;
  // Stored as the base stores it, and the check box's title too ("" for nil).
  void setLabelText(const VXUIDataBindingOptionalText& text) override;
};
