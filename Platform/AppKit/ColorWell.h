#pragma once

#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Control.h"

namespace ns {

// A colour well (NSColorWell): the colour it shows, white until set. An active well is bound to
// the shared colour panel: it shows the well's colour, and the well takes every colour picked
// there. A click activates it (through "activate:", so a subclass's own activation runs).
class ColorWell : public Control {
 public:
  using Control::Control;
  static objc::Ref<ColorWell> make(Rect frame = {}) { return std::make_shared<ColorWell>(frame); }
  OBJC_OBJECT

  objc::Ref<Color> color() const { NS_MAIN_THREAD_ONLY(); return color_ ? color_ : Color::white(); }
  void setColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); color_ = color; }

  // Exclusive activation deactivates every other well first; the panel takes the well's colour
  // and comes to the front.
  virtual void activate(bool exclusive);
  virtual void deactivate();
  bool isActive() const { NS_MAIN_THREAD_ONLY(); return active_; }
  // A click on an active well deactivates it; on another, sends "activate:" with YES.
  void performClick() override;

  // The wells active now, in the order they became active.
  static std::vector<objc::Ref<ColorWell>> activeWells();
  static void deactivateAll();

 private:
  objc::Ref<Color> color_;
  bool active_ = false;
};

}  // namespace ns
