#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/Button.h"

// A push button on a property page: no keys; enabling switches the button alone, and it stays usable
// on a read-only page. Its label text is its title.
class VXUIDataBindingButton : public VXUIDataBindingBase {
 public:
  VXUIDataBindingButton() = default;
  // Without a title the button keeps the one it has.
  static objc::Ref<VXUIDataBindingButton> make(const objc::Ref<ns::Button>& button);
  static objc::Ref<VXUIDataBindingButton> make(const objc::Ref<ns::Button>& button,
                                               const VXUIDataBindingOptionalText& title);
  OBJC_OBJECT

  // The runtime's initWithButton: on an allocated instance.
  void initWithButton(const objc::Ref<ns::Button>& button);

  objc::Ref<ns::Button> button() const;
  // Stored as the base stores it, and the button's title too ("" for nil).
  void setLabelText(const VXUIDataBindingOptionalText& text) override;
};
