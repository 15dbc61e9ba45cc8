#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Control.h"

namespace ns {

// A colour well (NSColorWell): the colour it shows, white until set.
class ColorWell : public Control {
 public:
  using Control::Control;
  static objc::Ref<ColorWell> make(Rect frame = {}) { return std::make_shared<ColorWell>(frame); }
  OBJC_OBJECT

  objc::Ref<Color> color() const { NS_MAIN_THREAD_ONLY(); return color_ ? color_ : Color::white(); }
  void setColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); color_ = color; }

 private:
  objc::Ref<Color> color_;
};

}  // namespace ns
