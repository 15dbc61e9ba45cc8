#pragma once

#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Object.h"

// The nine images of the main Touch Bar's items, as the managed program supplies them.
class VXMainTouchBarControllerResources final : public objc::Object {
 public:
  struct Images {
    objc::Ref<ns::Image> showOnlyFavoritesEnabled;
    objc::Ref<ns::Image> showOnlyFavoritesDisabled;
    objc::Ref<ns::Image> search;
    objc::Ref<ns::Image> editObject;
    objc::Ref<ns::Image> deleteObject;
    objc::Ref<ns::Image> copyUsername;
    objc::Ref<ns::Image> copyPassword;
    objc::Ref<ns::Image> sort;
    objc::Ref<ns::Image> screenshot;
  };

  VXMainTouchBarControllerResources() = default;
  // Every image is required: a missing one raises NSInvalidArgumentException.
  static objc::Ref<VXMainTouchBarControllerResources> make(Images images);
  OBJC_OBJECT
  void init(Images images);

  const Images& images() const { return images_; }

 private:
  Images images_;
};
