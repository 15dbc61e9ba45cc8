#pragma once

#include "Platform/AppKit/SplitView.h"

// A split view with a one-point divider that is always thin, in the line colour of the
// application's active state: the custom colour of that state when one is set, else the view's
// standard line colour. The colour is taken whenever the divider is drawn.
class VXSplitView final : public ns::SplitView {
 public:
  using ns::SplitView::SplitView;
  static objc::Ref<VXSplitView> make(ns::Rect frame = {}) { return std::make_shared<VXSplitView>(frame); }
  OBJC_OBJECT

  const objc::Ref<ns::Color>& customActiveLineColor() const { return customActive_; }
  void setCustomActiveLineColor(const objc::Ref<ns::Color>& color) { customActive_ = color; }
  const objc::Ref<ns::Color>& customInactiveLineColor() const { return customInactive_; }
  void setCustomInactiveLineColor(const objc::Ref<ns::Color>& color) { customInactive_ = color; }

  double dividerThickness() const override { return 1.0; }
  std::int64_t dividerStyle() const override { return static_cast<std::int64_t>(DividerStyle::thin); }
  void setDividerStyle(std::int64_t) override {}
  objc::Ref<ns::Color> dividerColor() const override;
  void drawDividerInRect(ns::Rect rect) override;

 private:
  objc::Ref<ns::Color> customActive_;
  objc::Ref<ns::Color> customInactive_;
};
