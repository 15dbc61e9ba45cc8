/*
 * Puts the content of an already built alert into a popover and turns a button press into a
 * response number. The buttons are retargeted at this object, so a press arrives in dismissAlert,
 * which calls the handler and then closes the popover. The close notification arrives in
 * popoverDidClose, which returns the object to its not-shown state and lets go of the reference it
 * may hold to itself. An alert must have been set through initWithAlert before the popover is
 * shown.
 */
#include "CorvixNativeUI/Alerts/AlertPopover/VXAlertPopover.h"

#include <algorithm>

#include "Platform/AppKit/ViewController.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

// The buttons and the popover's delegate calls reach this object by selector, so "dismissAlert:"
// must stay equal to the string given to setAction, and "popoverDidClose:" must keep the
// platform's delegate name.
VX_CLASS(VXAlertPopover,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initWithAlert:completionHandler:", &VXAlertPopover::initWithAlert},
                 {"showRelativeToRect:ofView:preferredEdge:", &VXAlertPopover::showRelativeToRect},
                 {"alert", &VXAlertPopover::alert},
                 {"completionHandler", &VXAlertPopover::completionHandler},
                 {"dismissAlert:", &VXAlertPopover::dismissAlert},
                 {"popoverDidClose:", &VXAlertPopover::popoverDidClose},
             },
         .classMethods = {{"showWithAlert:relativeToRect:ofView:preferredEdge:completionHandler:",
                           &VXAlertPopover::show}});

objc::Ref<VXAlertPopover> VXAlertPopover::make(objc::Ref<ns::Alert> alert, CompletionHandler handler) {
  auto popover = std::make_shared<VXAlertPopover>();
  popover->initWithAlert(std::move(alert), std::move(handler));
  return popover;
}

void VXAlertPopover::initWithAlert(objc::Ref<ns::Alert> alert, CompletionHandler handler) {
  // Refused here because showing and dismissing both dereference alert_ without a check of their
  // own.
  if (!alert) ns::fatal("VXAlertPopover: an alert is required");
  alert_ = std::move(alert);
  handler_ = std::move(handler);
}

void VXAlertPopover::show(const objc::Ref<ns::Alert>& alert, ns::Rect rect, const objc::Ref<ns::View>& view,
                          std::uint64_t edge, CompletionHandler handler) {
  const auto popover = make(alert, std::move(handler));
  // The local reference ends with this function, so the object takes hold of itself before it is
  // shown; popoverDidClose drops that hold.
  popover->retainUntilClosed();
  popover->showRelativeToRect(rect, view, edge);
}

void VXAlertPopover::showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge) {
  if (shown_) return;
  for (const auto& button : alert_->buttons()) {
    // Replaces the alert's own target and action, so a press comes to dismissAlert instead of
    // ending a modal alert session.
    button->setTarget(self());
    button->setAction("dismissAlert:");
  }
  // An alert otherwise puts off its layout until it is shown, so it is forced here, before the
  // content view is taken.
  alert_->layout();
  // This reference keeps the view alive between leaving the alert's window and entering the
  // controller.
  const auto content = alert_->window()->contentView();
  const auto controller = ns::ViewController::make();
  if (content) {
    // The content leaves the alert's own window for the popover.
    alert_->window()->setContentView(nullptr);
    controller->setView(content);
  }
  popover_.reset();
  popover_ = ns::Popover::make();
  popover_->setDelegate(self());
  popover_->setContentViewController(controller);
  // The view is now outside the window it was built in, so its appearance is carried over to the
  // popover.
  if (content) popover_->setAppearance(content->appearance());
  popover_->showRelativeToRect(rect, view, edge);
  shown_ = true;
}

// Finds the sender's position among the alert's buttons and adds it to the first button's
// response: the third button is at index 2 and reports 1000 + 2 = 1002. A sender that holds no
// object, or is not one of the buttons, reports 0.
void VXAlertPopover::dismissAlert(const objc::Value& sender) {
  const auto& buttons = alert_->buttons();
  const objc::Id* object = sender.object();
  const auto it = object ? std::ranges::find_if(buttons, [&](const auto& b) { return objc::Id(b) == *object; })
                         : buttons.end();
  const std::int64_t response =
      it == buttons.end() ? 0 : ns::Alert::firstButtonReturn + static_cast<std::int64_t>(it - buttons.begin());
  // The handler runs while the popover is still open. It may itself cause a close that clears
  // popover_, hence the check before closing.
  if (handler_) handler_(response);
  if (popover_) popover_->close();
}

void VXAlertPopover::popoverDidClose(const objc::Ref<ns::Notification>&) {
  // The last line may release this object.
  const auto keep = std::static_pointer_cast<VXAlertPopover>(self());
  // The popover may outlive this object if something else still holds it, so it is detached before
  // the reference is dropped.
  if (popover_) popover_->setDelegate(nullptr);
  popover_.reset();
  shown_ = false;
  retainedSelf_.reset();
}
