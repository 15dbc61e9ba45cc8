#pragma once

#include <cstdint>
#include <optional>

#include "Platform/AppKit/View.h"

namespace ns {

// A view that paints a system material behind its subviews (NSVisualEffectView). Without a
// compositor the model paints each material as one flat colour, chosen per material and light or
// dark appearance, so that what is selected shows in a drawing.
class VisualEffectView : public View {
 public:
  enum class Material : std::int64_t {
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
  enum class BlendingMode : std::int64_t { behindWindow = 0, withinWindow = 1 };
  enum class State : std::int64_t { followsWindowActiveState = 0, active = 1, inactive = 2 };

  using View::View;
  static objc::Ref<VisualEffectView> make(Rect frame = {}) { return std::make_shared<VisualEffectView>(frame); }
  OBJC_OBJECT

  static std::optional<Material> materialFromRawValue(std::int64_t raw);

  Material material() const { NS_MAIN_THREAD_ONLY(); return material_; }
  void setMaterial(Material material);
  BlendingMode blendingMode() const { NS_MAIN_THREAD_ONLY(); return blendingMode_; }
  void setBlendingMode(BlendingMode mode) { NS_MAIN_THREAD_ONLY(); blendingMode_ = mode; setNeedsDisplay(true); }
  State state() const { NS_MAIN_THREAD_ONLY(); return state_; }
  void setState(State state) { NS_MAIN_THREAD_ONLY(); state_ = state; setNeedsDisplay(true); }

  // The flat colour the material is painted with under the current drawing appearance.
  objc::Ref<Color> materialColor() const;
  void draw(Rect dirtyRect) override;

 private:
  Material material_ = Material::appearanceBased;
  BlendingMode blendingMode_ = BlendingMode::behindWindow;
  State state_ = State::followsWindowActiveState;
};

}  // namespace ns
