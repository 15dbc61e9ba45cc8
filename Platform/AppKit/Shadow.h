#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// The shadow a view casts (NSShadow): an offset, a blur radius and a colour, black at a third
// by default.
class Shadow final : public objc::Object {
 public:
  static objc::Ref<Shadow> make() { return std::make_shared<Shadow>(); }
  OBJC_OBJECT

  Size shadowOffset() const { return offset_; }
  void setShadowOffset(Size offset) { offset_ = offset; }
  double shadowBlurRadius() const { return blurRadius_; }
  void setShadowBlurRadius(double radius) { blurRadius_ = radius; }
  const objc::Ref<Color>& shadowColor() const { return color_; }
  void setShadowColor(const objc::Ref<Color>& color) { color_ = color; }

 private:
  Size offset_;
  double blurRadius_ = 0;
  objc::Ref<Color> color_ = Color::black()->withAlphaComponent(1.0 / 3.0);
};

}  // namespace ns
