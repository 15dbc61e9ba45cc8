#pragma once

#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewDelegate.h"
#include "Platform/AppKit/View.h"

// The view of a search menu item; it tells its delegate when it has been placed in a window.
class VXSearchMenuItemView final : public ns::View {
 public:
  using ns::View::View;
  static objc::Ref<VXSearchMenuItemView> make(ns::Rect frame = {}) { return std::make_shared<VXSearchMenuItemView>(frame); }
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame) { setFrame(frame); }

  objc::Ref<VXSearchMenuItemViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXSearchMenuItemViewDelegate>& delegate) { delegate_ = delegate; }

  void viewDidMoveToWindow() override;

 private:
  objc::Weak<VXSearchMenuItemViewDelegate> delegate_;
};
