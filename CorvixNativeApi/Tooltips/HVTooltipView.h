#pragma once

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"

// The content of a tooltip: a read-only text view in a plain scroll view, and an identifier of its
// own by which tracking events on it are told apart.
class HVTooltipView final : public ns::View {
 public:
  static objc::Ref<HVTooltipView> make(ns::Rect frame);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);

  const objc::Ref<ns::ScrollView>& scrollView() const { return scrollView_; }
  const objc::Ref<ns::TextView>& textView() const { return textView_; }

 private:
  objc::Ref<ns::ScrollView> scrollView_;
  objc::Ref<ns::TextView> textView_;
};
