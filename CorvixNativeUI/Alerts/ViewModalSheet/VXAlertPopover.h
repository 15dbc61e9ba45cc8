#pragma once

#include <cstdint>
#include <functional>

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/Notification.h"

// Shows a built platform alert's content in a popover next to a rectangle of a view, and reports the
// pressed button as the platform's response number (1000 for the first button, then 1001, …).
class VXAlertPopover final : public objc::Object {
 public:
  using CompletionHandler = std::function<void(std::int64_t response)>;

  static objc::Ref<VXAlertPopover> make(const objc::Ref<ns::Alert>& alert, CompletionHandler completionHandler);
  // Made, holding itself until its popover closes, and shown: the caller need not keep it.
  static objc::Ref<VXAlertPopover> show(const objc::Ref<ns::Alert>& alert, ns::Rect rect, const objc::Ref<ns::View>& view,
                                        std::uint64_t preferredEdge, CompletionHandler completionHandler);
  OBJC_OBJECT
  // A nil alert raises NSInvalidArgumentException.
  void initWithAlert(const objc::Ref<ns::Alert>& alert, CompletionHandler completionHandler);

  const objc::Ref<ns::Alert>& alert() const { return alert_; }
  const CompletionHandler& completionHandler() const { return completionHandler_; }
  bool isShown() const { return shown_; }
  const objc::Ref<ns::Popover>& popover() const { return popover_; }

  // Opens the popover (once: a second show while open does nothing). A nil view, or one outside a
  // window, raises NSInvalidArgumentException and changes nothing.
  void showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t preferredEdge);
  // The alert's buttons' action: reports the sender's response (0 for a sender that is not one of
  // the alert's buttons), then closes the popover.
  void dismissAlert(const objc::Value& sender);
  // However the popover closed: it lets go of the popover and of itself; no response is reported.
  void popoverDidClose(const objc::Ref<ns::Notification>& notification);

 private:
  objc::Ref<ns::Alert> alert_;
  CompletionHandler completionHandler_;
  bool shown_ = false;
  objc::Ref<ns::Popover> popover_;
  objc::Ref<VXAlertPopover> retainedSelf_;
};
