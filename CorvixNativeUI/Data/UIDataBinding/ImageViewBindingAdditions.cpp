/*
 * Binds an image view to a fixed image by handing both to VXUIDataBindingDummy::make, from C++ or
 * through a selector added to NSImageView; no data key takes part.
 */
#include "CorvixNativeUI/Data/UIDataBinding/ImageViewBindingAdditions.h"

namespace {

using ImageView = objc::Ref<ns::ImageView>;

const objc::CategoryRegistration category{{
    .className = "NSImageView",
    .instanceMethods = {
        {"vx_bindWithImage:", [](const ImageView& self, const objc::Ref<ns::Image>& image) { return vx_bindWithImage(self, image); }},
    },
}};

}  // namespace

objc::Ref<VXUIDataBindingDummy> vx_bindWithImage(const ImageView& imageView, const objc::Ref<ns::Image>& image) {
  return VXUIDataBindingDummy::make(imageView, image);
}
