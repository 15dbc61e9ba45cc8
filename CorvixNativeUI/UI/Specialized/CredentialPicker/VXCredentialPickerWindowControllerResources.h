#pragma once

#include "Platform/AppKit/Image.h"

// The credential picker's two images: its header, and the mark beside every favourite's name.
class VXCredentialPickerWindowControllerResources final : public objc::Object {
 public:
  static objc::Ref<VXCredentialPickerWindowControllerResources> make(const objc::Ref<ns::Image>& headerImage,
                                                                     const objc::Ref<ns::Image>& favoriteImage);
  OBJC_OBJECT
  // A nil image raises NSInvalidArgumentException.
  void initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& favoriteImage);

  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }
  const objc::Ref<ns::Image>& favoriteImage() const { return favoriteImage_; }

 private:
  objc::Ref<ns::Image> headerImage_;
  objc::Ref<ns::Image> favoriteImage_;
};
