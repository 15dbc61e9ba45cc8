#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

// A coloured marker drawn entirely by its layer: a filled rectangle with corners of radius 10 and a
// 1.5-point border, both clear until coloured.
class VXPillView final : public ns::View {
 public:
  static constexpr double cornerRadius = 10;
  static constexpr double borderWidth = 1.5;

  using ns::View::View;
  static objc::Ref<VXPillView> make(ns::Rect frame = {});
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);
  // The archived form keeps nothing of the pill's own: it is set up as a new one.
  void initWithCoder(const objc::Value& coder);

  const objc::Ref<ns::Color>& backgroundColor() const { return backgroundColor_; }
  // Sets the layer's fill, converted now (clear for none): a later change of appearance keeps it.
  void setBackgroundColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& borderColor() const { return borderColor_; }
  void setBorderColor(const objc::Ref<ns::Color>& color);

 private:
  void commonInit();

  objc::Ref<ns::Color> backgroundColor_;
  objc::Ref<ns::Color> borderColor_;
};
