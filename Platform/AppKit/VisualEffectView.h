#pragma once

#include <cstdint>

#include "Platform/AppKit/View.h"

namespace ns {

// A view whose background is the blurred, tinted material of what lies behind it
// (NSVisualEffectView), kept as the settings that choose the material.
class VisualEffectView : public View {
 public:
  enum BlendingMode : std::int64_t { behindWindow = 0, withinWindow = 1 };
  enum State : std::int64_t { followsWindowActiveState = 0, active = 1, inactive = 2 };

  using View::View;
  static objc::Ref<VisualEffectView> make(Rect frame = {}) { return std::make_shared<VisualEffectView>(frame); }
  OBJC_OBJECT

  std::int64_t blendingMode() const { NS_MAIN_THREAD_ONLY(); return blendingMode_; }
  void setBlendingMode(std::int64_t mode) { NS_MAIN_THREAD_ONLY(); blendingMode_ = mode; }
  std::int64_t material() const { NS_MAIN_THREAD_ONLY(); return material_; }
  void setMaterial(std::int64_t material) { NS_MAIN_THREAD_ONLY(); material_ = material; }
  std::int64_t state() const { NS_MAIN_THREAD_ONLY(); return state_; }
  void setState(std::int64_t state) { NS_MAIN_THREAD_ONLY(); state_ = state; }

 private:
  std::int64_t blendingMode_ = behindWindow;
  std::int64_t material_ = 0;
  std::int64_t state_ = followsWindowActiveState;
};

}  // namespace ns
