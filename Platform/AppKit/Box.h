#pragma once

#include <cstdint>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A box (NSBox); the model draws its separator kind, a line along the longer side, and its custom
// kind, filled and framed in its colours.
class Box : public View {
 public:
  enum class BoxType : std::uint64_t { primary = 0, separator = 2, custom = 4 };

  using View::View;
  static objc::Ref<Box> make(Rect frame = {}, BoxType type = BoxType::primary);
  OBJC_OBJECT

  BoxType boxType() const { NS_MAIN_THREAD_ONLY(); return boxType_; }
  void setBoxType(BoxType type) { NS_MAIN_THREAD_ONLY(); boxType_ = type; setNeedsDisplay(true); }
  // The custom kind's colours: no fill until one is set, a black one-point frame.
  const objc::Ref<Color>& fillColor() const { NS_MAIN_THREAD_ONLY(); return fillColor_; }
  void setFillColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); fillColor_ = color; setNeedsDisplay(true); }
  const objc::Ref<Color>& borderColor() const { NS_MAIN_THREAD_ONLY(); return borderColor_; }
  void setBorderColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); borderColor_ = color; setNeedsDisplay(true); }
  double borderWidth() const { NS_MAIN_THREAD_ONLY(); return borderWidth_; }
  void setBorderWidth(double width) { NS_MAIN_THREAD_ONLY(); borderWidth_ = width; setNeedsDisplay(true); }
  void draw(Rect dirtyRect) override;

 private:
  BoxType boxType_ = BoxType::primary;
  objc::Ref<Color> fillColor_;
  objc::Ref<Color> borderColor_ = Color::black();
  double borderWidth_ = 1;
};

}  // namespace ns
