/*
 * Fits an image into a view's bounds and registers the view's messages. The setters in the header
 * store a value and request redisplay, while imageRect works the geometry out afresh on each call.
 * draw paints wherever imageRect says and skips a rectangle without area, so a missing or unusable
 * image is ruled out in one place.
 */
#include "Platform/AppKit/ImageView.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/GraphicsContext.h"

namespace ns {

OBJC_CLASS(ImageView, "NSImageView",
           .alloc = objc::allocate<ImageView>,
           .superclass = "NSControl",
           .instanceMethods = {{"image", &ImageView::image},
                               {"setImage:", &ImageView::setImage},
                               {"imageScaling", &ImageView::imageScaling},
                               {"setImageScaling:",
                                [](ImageView& view, std::uint64_t scaling) {
                                  // Values the platform does not name are ignored.
                                  if (scaling <= std::uint64_t(ImageScaling::proportionallyUpOrDown))
                                    view.setImageScaling(ImageScaling(scaling));
                                }}},
           .classMethods = {{"imageViewWithImage:", &ImageView::makeWithImage}});

objc::Ref<ImageView> ImageView::makeWithImage(const objc::Ref<Image>& image) {
  auto view = make();
  view->setImage(image);
  return view;
}

Rect ImageView::imageRect() const {
  NS_MAIN_THREAD_ONLY();
  const Rect own = bounds();
  if (!image_) return {};
  const Size size = image_->size();
  // The negated comparison also rejects NaN; infinity would pass it, hence the isfinite checks.
  // The divisions below therefore have positive, finite divisors.
  if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return {};
  Size drawn = size;
  // The smaller ratio keeps the whole image inside: 400 x 100 in 200 x 100 gives min(0.5, 1) =
  // 0.5, so 200 x 50.
  const double fit = std::min(own.width() / size.width, own.height() / size.height);
  switch (scaling_) {
    case ImageScaling::proportionallyDown:
      if (fit < 1) drawn = {size.width * fit, size.height * fit};
      break;
    case ImageScaling::proportionallyUpOrDown:
      drawn = {size.width * fit, size.height * fit};
      break;
    case ImageScaling::axesIndependently:
      drawn = own.size;
      break;
    case ImageScaling::none:
      break;
  }
  // An image larger than the bounds gets a negative offset: 400 wide in 200 starts at -100 and
  // overhangs both sides equally.
  return {own.minX() + (own.width() - drawn.width) / 2, own.minY() + (own.height() - drawn.height) / 2, drawn.width,
          drawn.height};
}

void ImageView::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  const Rect rect = imageRect();
  if (auto* context = GraphicsContext::current(); context && rect.width() > 0 && rect.height() > 0)
    context->drawImage(image_, rect);
}

}  // namespace ns
