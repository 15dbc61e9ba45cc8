#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"

// A fixed label or picture on a property page: no keys, and neither enabling nor read-only changes it.
class VXUIDataBindingDummy : public VXUIDataBindingBase {
 public:
  VXUIDataBindingDummy() = default;
  // The text (nil: empty) and the image go into the view at once; labelText stays nil.
  static objc::Ref<VXUIDataBindingDummy> make(const objc::Ref<ns::TextField>& labelTextField,
                                              const VXUIDataBindingOptionalText& labelText);
  static objc::Ref<VXUIDataBindingDummy> make(const objc::Ref<ns::ImageView>& imageView,
                                              const objc::Ref<ns::Image>& image);
  OBJC_OBJECT

  // The runtime's initializers on an allocated instance.
  void initWithLabelTextField(const objc::Ref<ns::TextField>& labelTextField,
                              const VXUIDataBindingOptionalText& labelText);
  void initWithImageView(const objc::Ref<ns::ImageView>& imageView, const objc::Ref<ns::Image>& image);

 private:
  void installUnchangingToggles();
};
