#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// The backing layer of a view (CALayer), kept as the data that decides its look. Its colours are
// fixed values: a dynamic colour given to it is resolved for the current drawing appearance at
// once, so a change of appearance needs the colour set again.
class Layer final : public objc::Object {
 public:
  static objc::Ref<Layer> make() { return std::make_shared<Layer>(); }
  OBJC_OBJECT

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const objc::Ref<Color>& borderColor() const { return borderColor_; }
  void setBorderColor(const objc::Ref<Color>& color) { borderColor_ = color ? color->resolved() : nullptr; }
  const objc::Ref<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const objc::Ref<Color>& color) { backgroundColor_ = color ? color->resolved() : nullptr; }

 private:
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  objc::Ref<Color> borderColor_;
  objc::Ref<Color> backgroundColor_;
};

}  // namespace ns
