#pragma once

#include <cstdint>
#include <functional>

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/Notification.h"

// Shows a built alert's content in a popover next to a rectangle of a view and reports the pressed
// button as the platform's response (1000 for the first button). Main thread only.
class VXAlertPopover final : public objc::Object {
 public:
  using CompletionHandler = std::function<void(std::int64_t response)>;

  VXAlertPopover() = default;
  static objc::Ref<VXAlertPopover> make(objc::Ref<ns::Alert> alert, CompletionHandler handler);
  OBJC_OBJECT

  // The runtime's initWithAlert:completionHandler: on an allocated instance.
  void initWithAlert(objc::Ref<ns::Alert> alert, CompletionHandler handler);

  // Makes one that holds itself until its popover has closed, and shows it.
  static void show(const objc::Ref<ns::Alert>& alert, ns::Rect rect, const objc::Ref<ns::View>& view,
                   std::uint64_t edge, CompletionHandler handler);
  // A second show while open is ignored.
  void showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge);
  // Holds this object until its popover closes (whoever shows one that nobody else keeps).
  void retainUntilClosed() { retainedSelf_ = std::static_pointer_cast<VXAlertPopover>(self()); }

  const objc::Ref<ns::Alert>& alert() const { return alert_; }
  const CompletionHandler& completionHandler() const { return handler_; }
  // The open popover, else nil.
  const objc::Ref<ns::Popover>& popover() const { return popover_; }

  void dismissAlert(const objc::Value& sender);
  void popoverDidClose(const objc::Ref<ns::Notification>& notification);

 private:
  objc::Ref<ns::Alert> alert_;
  CompletionHandler handler_;
  bool shown_ = false;
  objc::Ref<ns::Popover> popover_;
  objc::Ref<VXAlertPopover> retainedSelf_;
};
