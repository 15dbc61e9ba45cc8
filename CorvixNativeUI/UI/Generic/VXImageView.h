#pragma once

#include "Platform/AppKit/ImageView.h"

// An image view for which it is set whether a press in it moves the window (not by default).
class VXImageView final : public ns::ImageView {
 public:
  using ns::ImageView::ImageView;
  static objc::Ref<VXImageView> make(ns::Rect frame = {}) { return std::make_shared<VXImageView>(frame); }
  OBJC_OBJECT

  bool mouseDownCanMoveWindow() const { return mouseDownCanMoveWindow_; }
  void setMouseDownCanMoveWindow(bool can) { mouseDownCanMoveWindow_ = can; }

 private:
  bool mouseDownCanMoveWindow_ = false;
};
