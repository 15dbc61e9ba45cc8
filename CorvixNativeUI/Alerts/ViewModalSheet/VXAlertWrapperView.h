#pragma once

#include "Platform/AppKit/View.h"

// The card that holds an alert's content over a view: rounded, framed in the separator colour, on
// the window background, with a soft shadow below.
class VXAlertWrapperView final : public ns::View {
 public:
  static constexpr double cornerRadius = 7;
  static constexpr double borderWidth = 1;
  static constexpr ns::Size shadowOffset{0, -7};
  static constexpr double shadowBlurRadius = 15;
  static constexpr double shadowAlpha = 0.3;

  using ns::View::View;
  static objc::Ref<VXAlertWrapperView> make(ns::Rect frame);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);

  // The background follows the appearance; the border keeps the colour it was made with.
  void viewDidChangeEffectiveAppearance() override;
};
