#include "Platform/AppKit/ImageView.h"

#include <algorithm>

namespace ns {

OBJC_CLASS(ImageView, "NSImageView",
           .alloc = objc::allocate<ImageView>,
           .superclass = "NSControl",
           .instanceMethods = {{"image", &ImageView::image}, {"setImage:", &ImageView::setImage}},
           .classMethods = {{"imageViewWithImage:", &ImageView::makeWithImage}});

void ImageView::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  const Size size = image_ ? image_->size() : Size{};
  if (!context || !(size.width > 0) || !(size.height > 0)) return;
  const Rect b = bounds();
  const double scale = std::min({1.0, b.width() / size.width, b.height() / size.height});
  const Size shown{size.width * scale, size.height * scale};
  context->drawImage(image_, {b.midX() - shown.width / 2, b.midY() - shown.height / 2, shown.width, shown.height});
}

objc::Ref<ImageView> ImageView::makeWithImage(const objc::Ref<Image>& image) {
  auto view = make();
  view->setImage(image);
  return view;
}

}  // namespace ns
