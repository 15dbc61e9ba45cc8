#pragma once

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertWrapperView.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/ProcessInfo.h"

// The overlay that shows an alert over one view: a veil over the whole view and, on it, a card
// with the alert's content. From macOS 11 the card is centred and sits inside the veil; before it,
// it hangs from the top edge beside the veil, as a window's sheet does.
class VXViewModalAlertView final : public ns::View {
 public:
  static constexpr ns::OperatingSystemVersion centredCardSystem{11, 0, 0};

  static objc::Ref<VXViewModalAlertView> make(const objc::Ref<ns::Alert>& alert, const objc::Ref<ns::View>& parentView);
  OBJC_OBJECT
  // Covers the parent's bounds and follows its size; not yet inserted. The alert is laid out and its
  // content leaves the alert's own window for the card. A nil alert or parent raises
  // NSInvalidArgumentException.
  void initWithAlert(const objc::Ref<ns::Alert>& alert, const objc::Ref<ns::View>& parentView);

  const objc::Ref<ns::Alert>& alert() const { return alert_; }
  const objc::Ref<ns::View>& dimmingView() const { return dimmingView_; }
  const objc::Ref<VXAlertWrapperView>& wrapperView() const { return wrapperView_; }

  // Escape and the like only beep: a button ends the alert.
  void cancelOperation(const objc::Value& sender);

  // Where the card of that size goes in an overlay of that size, in whole points.
  static ns::Point wrapperOrigin(ns::Size overlay, ns::Size wrapper, bool centred);

 private:
  objc::Ref<ns::Alert> alert_;
  objc::Ref<ns::View> dimmingView_;
  objc::Ref<VXAlertWrapperView> wrapperView_;
};
