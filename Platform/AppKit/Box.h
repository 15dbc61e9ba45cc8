#pragma once

#include <cstdint>

#include "Platform/AppKit/View.h"

namespace ns {

// A box (NSBox); the model draws its separator kind, a line along the longer side.
class Box : public View {
 public:
  enum class BoxType : std::uint64_t { primary = 0, separator = 2, custom = 4 };

  using View::View;
  static objc::Ref<Box> make(Rect frame = {}, BoxType type = BoxType::primary);
  OBJC_OBJECT

  BoxType boxType() const { NS_MAIN_THREAD_ONLY(); return boxType_; }
  void setBoxType(BoxType type) { NS_MAIN_THREAD_ONLY(); boxType_ = type; setNeedsDisplay(true); }
  void draw(Rect dirtyRect) override;

 private:
  BoxType boxType_ = BoxType::primary;
};

}  // namespace ns
