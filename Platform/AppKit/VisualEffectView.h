#pragma once

#include <cstdint>

#include "Platform/AppKit/View.h"

namespace ns {

// A view whose background is the blurred, tinted material of what lies behind it
// (NSVisualEffectView), kept as the settings that choose the material. Without a compositor the
// model paints each material as one flat colour, chosen per material and light or dark
// appearance, so that what is selected shows in a drawing.
class VisualEffectView : public View {
 public:
  enum Material : std::int64_t {
    appearanceBased = 0,
    light = 1,
    dark = 2,
    titlebar = 3,
    selection = 4,
    menu = 5,
    popover = 6,
    sidebar = 7,
    headerView = 10,
    sheet = 11,
    windowBackground = 12,
    hudWindow = 13,
    fullScreenUI = 15,
    toolTip = 17,
    contentBackground = 18,
    underWindowBackground = 21,
    underPageBackground = 22,
  };
  enum BlendingMode : std::int64_t { behindWindow = 0, withinWindow = 1 };
  enum State : std::int64_t { followsWindowActiveState = 0, active = 1, inactive = 2 };

  using View::View;
  static objc::Ref<VisualEffectView> make(Rect frame = {}) { return std::make_shared<VisualEffectView>(frame); }
  OBJC_OBJECT

  std::int64_t blendingMode() const { NS_MAIN_THREAD_ONLY(); return blendingMode_; }
  void setBlendingMode(std::int64_t mode) { NS_MAIN_THREAD_ONLY(); blendingMode_ = mode; }
  std::int64_t material() const { NS_MAIN_THREAD_ONLY(); return material_; }
  void setMaterial(std::int64_t material) { NS_MAIN_THREAD_ONLY(); material_ = material; setNeedsDisplay(true); }
  std::int64_t state() const { NS_MAIN_THREAD_ONLY(); return state_; }
  void setState(std::int64_t state) { NS_MAIN_THREAD_ONLY(); state_ = state; }

  // The flat colour the material is painted with under the current drawing appearance.
  objc::Ref<Color> materialColor() const;
  void draw(Rect dirtyRect) override;

 private:
  std::int64_t blendingMode_ = behindWindow;
  std::int64_t material_ = appearanceBased;
  std::int64_t state_ = followsWindowActiveState;
};

}  // namespace ns
