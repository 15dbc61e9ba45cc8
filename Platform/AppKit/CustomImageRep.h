#pragma once

#include <functional>

#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/ImageRep.h"

namespace ns {

// A representation drawn on demand (NSCustomImageRep): each time its image is drawn, the handler
// draws into the destination rectangle of the canvas. It has no pixels of its own.
class CustomImageRep final : public ImageRep {
 public:
  // Answers whether it drew.
  using DrawingHandler = std::function<bool(CairoCanvas& canvas, Rect destination)>;

  CustomImageRep(Size size, bool flipped, DrawingHandler handler);
  static objc::Ref<CustomImageRep> make(Size size, bool flipped, DrawingHandler handler) {
    return std::make_shared<CustomImageRep>(size, flipped, std::move(handler));
  }
  OBJC_OBJECT

  std::int64_t pixelsWide() const override { return 0; }
  std::int64_t pixelsHigh() const override { return 0; }
  bool isFlipped() const { return flipped_; }
  bool draw(CairoCanvas& canvas, Rect destination) const { return handler_ && handler_(canvas, destination); }

 private:
  bool flipped_;
  DrawingHandler handler_;
};

}  // namespace ns
