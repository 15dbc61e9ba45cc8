#include "Platform/AppKit/ImageView.h"

namespace ns {

OBJC_CLASS(ImageView, "NSImageView",
           .alloc = objc::allocate<ImageView>,
           .superclass = "NSControl",
           .instanceMethods = {{"image", &ImageView::image}, {"setImage:", &ImageView::setImage}},
           .classMethods = {{"imageViewWithImage:", &ImageView::makeWithImage}});

objc::Ref<ImageView> ImageView::makeWithImage(const objc::Ref<Image>& image) {
  auto view = make();
  view->setImage(image);
  return view;
}

}  // namespace ns
