#pragma once

#include "Platform/AppKit/ClipView.h"

// A clip view that keeps a document smaller than itself in its middle, on each axis on which it is
// smaller, and never draws a background.
class VXCenteringClipView final : public ns::ClipView {
 public:
  using ns::ClipView::ClipView;
  static objc::Ref<VXCenteringClipView> make(ns::Rect frame = {}) { return std::make_shared<VXCenteringClipView>(frame); }
  OBJC_OBJECT

  ns::Rect constrainBoundsRect(ns::Rect proposed) const override;
  bool drawsBackground() const override { return false; }
  void setDrawsBackground(bool) override {}
};
