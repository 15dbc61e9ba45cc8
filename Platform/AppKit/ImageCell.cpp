/*
 * Places a cell's image inside a frame and records its drawing in the current graphics context.
 * The image is not a field of its own but is read from the cell's object value, so image() finds
 * one only when that value holds an Image. drawInteriorWithFrame takes the rectangle from
 * imageRect, which first scales and then aligns, and adds a text describing the cell's state to
 * the recorded operation. The methods that do this work are for the main thread only.
 */
#include "Platform/AppKit/ImageCell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/GraphicsContext.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> imageCellMethods() {
  using C = ImageCell;
  return {
      {"image", &C::image},
      {"setImage:", &C::setImage},
      {"imageScaling", &C::imageScaling},
      {"setImageScaling:", &C::setImageScaling},
      {"imageAlignment", &C::imageAlignment},
      {"setImageAlignment:", &C::setImageAlignment},
      {"imageFrameStyle", &C::imageFrameStyle},
      {"setImageFrameStyle:", &C::setImageFrameStyle},
      {"isBezeled", &C::isBezeled},
      {"setBezeled:", &C::setBezeled},
      {"isBordered", &C::isBordered},
      {"setBordered:", &C::setBordered},
      {"isEditable", &C::isEditable},
      {"setEditable:", &C::setEditable},
  };
}

// Rejects NaN and infinite coordinates as well as empty frames, since either would spread through
// the scaling and alignment arithmetic.
bool usable(Rect rect) {
  return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
         std::isfinite(rect.size.height) && !rect.isEmpty();
}

}  // namespace

OBJC_CLASS(ImageCell, "NSImageCell", .alloc = objc::allocate<ImageCell>, .superclass = "NSCell",
           .instanceMethods = imageCellMethods());

objc::Ref<Image> ImageCell::image() const {
  NS_MAIN_THREAD_ONLY();
  const objc::Id* object = objectValue().object();
  return object ? std::dynamic_pointer_cast<Image>(*object) : nullptr;
}

// Any cell can be the source: one that is not an ImageCell passes on only what the base class
// copies, and the fields here keep their values.
void ImageCell::copyState(const Cell& other) {
  NS_MAIN_THREAD_ONLY();
  Cell::copyState(other);
  const auto* cell = dynamic_cast<const ImageCell*>(&other);
  if (!cell) return;
  imageScaling_ = cell->imageScaling_;
  imageAlignment_ = cell->imageAlignment_;
  imageFrameStyle_ = cell->imageFrameStyle_;
  bezeled_ = cell->bezeled_;
  bordered_ = cell->bordered_;
  editable_ = cell->editable_;
}

Rect ImageCell::imageRect(Rect frame) const {
  NS_MAIN_THREAD_ONLY();
  const auto picture = image();
  if (!picture || !usable(frame)) return {};
  const Size natural = picture->size();
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; the divisions
  // below need positive numbers.
  if (!(natural.width > 0) || !(natural.height > 0) || !std::isfinite(natural.width) || !std::isfinite(natural.height))
    return {};
  Size size = natural;
  // The smaller ratio makes both sides fit. A 200x200 image in a 100x50 frame gives min(0.5, 0.25)
  // = 0.25, so 50x50.
  const double fit = std::min(frame.width() / natural.width, frame.height() / natural.height);
  switch (imageScaling_) {
    case ImageScaling::proportionallyDown:
      // Only shrinks: a 20x20 image in a 100x50 frame has fit 2.5 and stays 20x20, where
      // proportionallyUpOrDown would make it 50x50.
      if (fit < 1) size = {natural.width * fit, natural.height * fit};
      break;
    case ImageScaling::axesIndependently: size = frame.size; break;
    case ImageScaling::proportionallyUpOrDown: size = {natural.width * fit, natural.height * fit}; break;
    default: break;
  }
  // The y axis points up, so top is the higher origin. An unscaled image larger than the frame
  // gets offsets outside it: 200 wide, centred in a frame from 0 to 100, starts at 50 - 100 = -50.
  const double left = frame.minX(), right = frame.maxX() - size.width;
  const double bottom = frame.minY(), top = frame.maxY() - size.height;
  const double midX = frame.midX() - size.width / 2, midY = frame.midY() - size.height / 2;
  switch (imageAlignment_) {
    case ImageAlignment::top: return {midX, top, size.width, size.height};
    case ImageAlignment::topLeft: return {left, top, size.width, size.height};
    case ImageAlignment::topRight: return {right, top, size.width, size.height};
    case ImageAlignment::left: return {left, midY, size.width, size.height};
    case ImageAlignment::bottom: return {midX, bottom, size.width, size.height};
    case ImageAlignment::bottomLeft: return {left, bottom, size.width, size.height};
    case ImageAlignment::bottomRight: return {right, bottom, size.width, size.height};
    case ImageAlignment::right: return {right, midY, size.width, size.height};
    default: return {midX, midY, size.width, size.height};
  }
}

void ImageCell::drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  // Set before the checks below, so the cell knows its view even when nothing is drawn.
  setControlView(view);
  auto* context = GraphicsContext::current();
  const auto picture = image();
  const Rect placed = imageRect(frame);
  if (!context || !picture || placed.isEmpty()) return;
  // Recorded operations compare by this text and not by the image object, so the background, frame
  // and enabled states go into it to tell such drawings apart.
  context->drawImage(picture, placed,
                     fmt::format("{} background {} frame {}{}", label(*picture), backgroundStyle(), imageFrameStyle_,
                                 isEnabled() ? "" : " disabled"));
}

std::string ImageCell::label(const Image& image) {
  if (image.name()) return *image.name();
  // The g format drops trailing zeros, so an unnamed image of 16 by 16.5 points reads "image
  // 16x16.5".
  return fmt::format("image {:g}x{:g}", image.size().width, image.size().height);
}

}  // namespace ns
