/*
 * Draws a box in one of two ways, as a filled and framed rectangle or as a thin separator line,
 * and registers the class with the runtime.
 */
#include "Platform/AppKit/Box.h"

#include <algorithm>
#include <cmath>

namespace ns {

OBJC_CLASS(Box, "NSBox", .alloc = objc::allocate<Box>, .superclass = "NSView",
           .instanceMethods = {
               {"boxType", [](const Box& b) { return static_cast<std::uint64_t>(b.boxType()); }},
               {"setBoxType:",
                [](Box& b, std::uint64_t raw) {
                  // Other numbers leave the type as it was, so the field holds only declared
                  // kinds.
                  if (raw == 0 || raw == 2 || raw == 4) b.setBoxType(static_cast<Box::BoxType>(raw));
                }},
               {"fillColor", &Box::fillColor},
               {"setFillColor:", &Box::setFillColor},
               {"borderColor", &Box::borderColor},
               {"setBorderColor:", &Box::setBorderColor},
               {"borderWidth", &Box::borderWidth},
               {"setBorderWidth:", &Box::setBorderWidth},
           });

objc::Ref<Box> Box::make(Rect frame, BoxType type) {
  auto box = std::make_shared<Box>(frame);
  box->boxType_ = type;
  return box;
}

void Box::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  if (!context) return;
  const Rect b = bounds();
  if (boxType_ == BoxType::custom) {
    if (fillColor_) context->fill(b, fillColor_);
    // The frame as bands of the border's width inside the edges.
    const double width = std::clamp(std::isfinite(borderWidth_) ? borderWidth_ : 0.0, 0.0, std::min(b.width(), b.height()) / 2);
    // The bands do not overlap, so a translucent border colour is not painted twice at the
    // corners. Bounds of 100 x 50 with a border of 2 give two bands of 100 x 2 and two of 2 x 46.
    // A border of 40 is cut to 25, and the side bands shrink to no height.
    if (width > 0 && borderColor_)
      for (const Rect band : {Rect{b.minX(), b.minY(), b.width(), width}, Rect{b.minX(), b.maxY() - width, b.width(), width},
                              Rect{b.minX(), b.minY() + width, width, b.height() - 2 * width},
                              Rect{b.maxX() - width, b.minY() + width, width, b.height() - 2 * width}})
        context->fill(band, borderColor_);
    return;
  }
  if (boxType_ != BoxType::separator) return;
  // The line is one point thick and centred across the shorter side; a square box gets a
  // horizontal one.
  const bool vertical = b.height() > b.width();
  context->fill(vertical ? Rect{b.midX() - 0.5, b.minY(), 1, b.height()} : Rect{b.minX(), b.midY() - 0.5, b.width(), 1},
                Color::system("separatorColor"));
}

}  // namespace ns
