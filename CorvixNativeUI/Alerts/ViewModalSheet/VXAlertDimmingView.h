#pragma once

#include "Platform/AppKit/View.h"
#include "Platform/AppKit/VisualEffectView.h"

// The veils laid over a view that shows an alert: they take every click and mouse movement, so
// nothing below them sees one, and never become first responder.
template <class Base>
class VXAlertVeil : public Base {
 public:
  using Base::Base;
  bool acceptsFirstMouse(const objc::Ref<ns::Event>&) const override { return true; }
  bool acceptsFirstResponder() const override { return false; }
  void mouseDown(const objc::Ref<ns::Event>&) override {}
  void rightMouseDown(const objc::Ref<ns::Event>&) override {}
  void otherMouseDown(const objc::Ref<ns::Event>&) override {}
  void mouseMoved(const objc::Ref<ns::Event>&) override {}
  void mouseEntered(const objc::Ref<ns::Event>&) override {}
  void mouseExited(const objc::Ref<ns::Event>&) override {}
};

// Before macOS 11: a layer-backed view in the window background colour at 0.75.
class VXAlertDimmingView final : public VXAlertVeil<ns::View> {
 public:
  static constexpr double backgroundAlpha = 0.75;

  using VXAlertVeil::VXAlertVeil;
  static objc::Ref<VXAlertDimmingView> make(ns::Rect frame);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);

  void viewDidChangeEffectiveAppearance() override;
};

// From macOS 11: a material behind the window.
class VXAlertDimmingViewBigSur final : public VXAlertVeil<ns::VisualEffectView> {
 public:
  static constexpr std::int64_t materialNumber = 30;

  using VXAlertVeil::VXAlertVeil;
  static objc::Ref<VXAlertDimmingViewBigSur> make(ns::Rect frame);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);
};
