#pragma once

#include "Platform/AppKit/Color.h"

namespace ns {

// The little of a layer (CALayer) that layer-backed views use: a background drawn as a rounded
// fill under the view's own drawing. No background means clear.
class Layer final : public objc::Object {
 public:
  static objc::Ref<Layer> make() { return std::make_shared<Layer>(); }
  OBJC_OBJECT

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  const objc::Ref<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const objc::Ref<Color>& color) { backgroundColor_ = color; }

 private:
  double cornerRadius_ = 0;
  objc::Ref<Color> backgroundColor_;
};

}  // namespace ns
