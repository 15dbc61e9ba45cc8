#pragma once

#include "Platform/AppKit/View.h"

namespace ns {

// The window's frame view: the content view's superview, and the title bar's.
class ThemeFrame final : public View {
 public:
  using View::View;
  static objc::Ref<ThemeFrame> make(Rect frame = {}) { return std::make_shared<ThemeFrame>(frame); }
  OBJC_OBJECT
};

// The title bar's container above the content of a titled window; it draws a line under the title
// bar unless told not to.
class TitlebarContainerView final : public View {
 public:
  using View::View;
  static objc::Ref<TitlebarContainerView> make(Rect frame = {}) { return std::make_shared<TitlebarContainerView>(frame); }
  OBJC_OBJECT

  bool drawsBottomSeparator() const { NS_MAIN_THREAD_ONLY(); return drawsBottomSeparator_; }
  void setDrawsBottomSeparator(bool draws) {
    NS_MAIN_THREAD_ONLY();
    drawsBottomSeparator_ = draws;
    setNeedsDisplay(true);
  }
  void draw(Rect dirtyRect) override;

 private:
  bool drawsBottomSeparator_ = true;
};

// The title bar itself, inside its container.
class TitlebarView final : public View {
 public:
  using View::View;
  static objc::Ref<TitlebarView> make(Rect frame = {}) { return std::make_shared<TitlebarView>(frame); }
  OBJC_OBJECT
};

}  // namespace ns
