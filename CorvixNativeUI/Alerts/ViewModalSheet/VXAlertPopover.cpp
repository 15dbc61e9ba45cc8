/*
 * Shows an alert's content in a popover and makes the alert's buttons its way out. Showing points
 * the buttons at this object; a press arrives in dismissAlert, which reports the response and
 * closes the popover, and the closing arrives in popoverDidClose, which drops the popover and the
 * self reference. initWithAlert must run first, because the later steps use the alert unchecked.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"

#include <algorithm>

#include "Platform/AppKit/ViewController.h"
#include "Platform/ObjC/Exception.h"

VX_CLASS(VXAlertPopover, .protocols = {"NSPopoverDelegate"},
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithAlert:completionHandler:", &VXAlertPopover::initWithAlert},
             {"alert", &VXAlertPopover::alert},
             {"completionHandler", &VXAlertPopover::completionHandler},
             {"showRelativeToRect:ofView:preferredEdge:", &VXAlertPopover::showRelativeToRect},
             {"dismissAlert:", &VXAlertPopover::dismissAlert},
             {"popoverDidClose:", &VXAlertPopover::popoverDidClose},
         },
         .classMethods = {{"showWithAlert:relativeToRect:ofView:preferredEdge:completionHandler:", &VXAlertPopover::show}});

objc::Ref<VXAlertPopover> VXAlertPopover::make(const objc::Ref<ns::Alert>& alert, CompletionHandler completionHandler) {
  auto popover = std::make_shared<VXAlertPopover>();
  popover->initWithAlert(alert, std::move(completionHandler));
  return popover;
}

objc::Ref<VXAlertPopover> VXAlertPopover::show(const objc::Ref<ns::Alert>& alert, ns::Rect rect,
                                               const objc::Ref<ns::View>& view, std::uint64_t preferredEdge,
                                               CompletionHandler completionHandler) {
  auto popover = make(alert, std::move(completionHandler));
  // From here the object owns itself, and popoverDidClose breaks the cycle.
  popover->retainedSelf_ = popover;
  try {
    popover->showRelativeToRect(rect, view, preferredEdge);
  } catch (...) {
    // Nothing was opened that could close later, so the cycle has to be broken here.
    popover->retainedSelf_.reset();
    throw;
  }
  return popover;
}

void VXAlertPopover::initWithAlert(const objc::Ref<ns::Alert>& alert, CompletionHandler completionHandler) {
  if (!alert) throw ns::Exception("NSInvalidArgumentException", "-[VXAlertPopover initWithAlert:completionHandler:]: no alert");
  alert_ = alert;
  completionHandler_ = std::move(completionHandler);
}

void VXAlertPopover::showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t preferredEdge) {
  if (shown_) return;
  // Checked before the buttons and the alert's window are touched, so a refused call leaves them
  // as they were.
  if (!view || !view->window())
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXAlertPopover showRelativeToRect:ofView:preferredEdge:]: the view must be in a window");
  for (const auto& button : alert_->buttons()) {
    button->setTarget(self());
    button->setAction("dismissAlert:");
  }
  alert_->layout();
  const auto content = alert_->window()->contentView();
  const auto controller = ns::ViewController::make();
  if (content) {
    // The content leaves the alert's own window for the popover.
    alert_->window()->setContentView(ns::View::make({{}, content->frame().size}));
    controller->setView(content);
  }
  popover_.reset();
  popover_ = ns::Popover::make();
  popover_->setDelegate(self());
  popover_->setContentViewController(controller);
  if (content) popover_->setAppearance(content->appearance());
  // Larger numbers are clamped before the cast: 7 becomes 3.
  popover_->show(rect, view, static_cast<ns::RectEdge>(std::min<std::uint64_t>(preferredEdge, 3)));
  shown_ = true;
}

void VXAlertPopover::dismissAlert(const objc::Value& sender) {
  // The handler or the closing may drop the last other reference, so this one holds the object
  // until the method returns.
  const auto keep = self();
  const auto& buttons = alert_->buttons();
  const objc::Id* object = sender.object();
  const auto it = object ? std::ranges::find_if(buttons, [&](const auto& b) { return b == *object; }) : buttons.end();
  // The response follows the button's position: the second button gives 1000 + 1 = 1001. A sender
  // that is no object takes the same path as an unknown one.
  const std::int64_t response = it == buttons.end() ? 0 : ns::Alert::firstButtonReturn + (it - buttons.begin());
  // The handler runs while the popover is still open and may close it itself, hence the check that
  // follows.
  if (completionHandler_) completionHandler_(response);
  if (popover_) popover_->close();
}

void VXAlertPopover::popoverDidClose(const objc::Ref<ns::Notification>&) {
  // Without this, resetting retainedSelf_ could destroy the object before shown_ is written.
  const auto keep = self();
  if (popover_) popover_->setDelegate(nullptr);
  popover_.reset();
  retainedSelf_.reset();
  shown_ = false;
}
