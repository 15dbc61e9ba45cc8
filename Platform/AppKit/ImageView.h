#pragma once

#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Image.h"

namespace ns {

// A view that shows an image (NSImageView).
class ImageView : public Control {
 public:
  using Control::Control;
  static objc::Ref<ImageView> make(Rect frame = {}) { return std::make_shared<ImageView>(frame); }
  static objc::Ref<ImageView> makeWithImage(const objc::Ref<Image>& image);
  OBJC_OBJECT

  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return image_; }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); image_ = image; setNeedsDisplay(true); }
  // The image centred, scaled down to fit, never up, keeping its proportions.
  void draw(Rect dirtyRect) override;

 private:
  objc::Ref<Image> image_;
};

}  // namespace ns
