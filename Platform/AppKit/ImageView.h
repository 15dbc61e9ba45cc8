#pragma once

#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Image.h"

namespace ns {

// How an image view fits its image (NSImageScaling).
enum class ImageScaling : std::uint64_t { proportionallyDown = 0, axesIndependently = 1, none = 2, proportionallyUpOrDown = 3 };

// A view that shows an image (NSImageView), centred and fitted by its scaling.
class ImageView : public Control {
 public:
  using Control::Control;
  static objc::Ref<ImageView> make(Rect frame = {}) { return std::make_shared<ImageView>(frame); }
  static objc::Ref<ImageView> makeWithImage(const objc::Ref<Image>& image);
  OBJC_OBJECT

  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return image_; }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); image_ = image; setNeedsDisplay(true); }
  ImageScaling imageScaling() const { NS_MAIN_THREAD_ONLY(); return scaling_; }
  void setImageScaling(ImageScaling scaling) { NS_MAIN_THREAD_ONLY(); scaling_ = scaling; setNeedsDisplay(true); }

  // Where the image is drawn in the bounds: its size fitted by the scaling, centred; the zero
  // rectangle without an image or with one of no area.
  Rect imageRect() const;
  // Records the image over imageRect.
  void draw(Rect dirtyRect) override;

 private:
  objc::Ref<Image> image_;
  ImageScaling scaling_ = ImageScaling::proportionallyDown;
};

}  // namespace ns
