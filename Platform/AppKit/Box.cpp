#include "Platform/AppKit/Box.h"

namespace ns {

OBJC_CLASS(Box, "NSBox", .alloc = objc::allocate<Box>, .superclass = "NSView",
           .instanceMethods = {
               {"boxType", [](const Box& b) { return static_cast<std::uint64_t>(b.boxType()); }},
               {"setBoxType:",
                [](Box& b, std::uint64_t raw) {
                  if (raw == 0 || raw == 2 || raw == 4) b.setBoxType(static_cast<Box::BoxType>(raw));
                }},
           });

objc::Ref<Box> Box::make(Rect frame, BoxType type) {
  auto box = std::make_shared<Box>(frame);
  box->boxType_ = type;
  return box;
}

void Box::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  if (!context || boxType_ != BoxType::separator) return;
  const Rect b = bounds();
  const bool vertical = b.height() > b.width();
  context->fill(vertical ? Rect{b.midX() - 0.5, b.minY(), 1, b.height()} : Rect{b.minX(), b.midY() - 0.5, b.width(), 1},
                Color::system("separatorColor")->resolved()->description());
}

}  // namespace ns
