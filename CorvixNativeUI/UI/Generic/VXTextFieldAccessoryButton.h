#pragma once

#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButtonCell.h"
#include "Platform/AppKit/Button.h"

// A button that always draws with an accessory cell: one read from an interface file trades its
// plain button cell for an accessory cell made from it; another cell class cannot be set.
class VXTextFieldAccessoryButton : public ns::Button {
 public:
  explicit VXTextFieldAccessoryButton(ns::Rect frame = {}) : ns::Button(frame, VXTextFieldAccessoryButtonCell::make()) {}
  static objc::Ref<VXTextFieldAccessoryButton> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

 private:
  void commonInit();
};
