#pragma once

#include "Platform/AppKit/Image.h"

// The two header images of the computer picker's tabs; both required.
class VXComputerPickerViewControllerResources final : public objc::Object {
 public:
  VXComputerPickerViewControllerResources() = default;
  // Raises NSInvalidArgumentException when an image is missing.
  static objc::Ref<VXComputerPickerViewControllerResources> make(objc::Ref<ns::Image> bonjourHeaderImage,
                                                                 objc::Ref<ns::Image> customHeaderImage);
  OBJC_OBJECT
  void initWithBonjourHeaderImage(objc::Ref<ns::Image> bonjourHeaderImage, objc::Ref<ns::Image> customHeaderImage);

  const objc::Ref<ns::Image>& bonjourHeaderImage() const { return bonjourHeaderImage_; }
  const objc::Ref<ns::Image>& customHeaderImage() const { return customHeaderImage_; }

 private:
  objc::Ref<ns::Image> bonjourHeaderImage_;
  objc::Ref<ns::Image> customHeaderImage_;
};
