/*
 * Shows an alert over a view and takes it away again, as plain functions and as methods added to
 * NSAlert and NSView. Showing builds the overlay, points the alert's buttons at the dismiss method
 * and keeps the overlay and the completion handler on the alert as associated values. A button
 * press leads to vx_dismissAlertWithClickedButton, which finds both there, removes the overlay and
 * calls the handler last. The stored overlay marks an alert as shown; a separate flag on the view
 * tells whether it carries one.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/ViewModalAlertAdditions.h"

#include <algorithm>
#include <array>

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXViewModalAlertView.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

// The keys of the values kept on alerts and views.
struct VXAssociatedKeys {
  // Only the addresses of these variables serve as keys, so each value needs a variable of its own
  // and the contents do not matter.
  static inline const char viewModalAlertView = 0;
  static inline const char viewModalAlertCompletionHandler = 0;
  static inline const char isAlertAttached = 0;
};

// Used both to register the method and as the buttons' action, so the two names cannot drift
// apart.
constexpr const char* dismissAction = "vx_dismissAlertWithClickedButton:";

// Null when nothing is stored or the stored object is of another class; callers read that as not
// shown.
objc::Ref<VXViewModalAlertView> overlayOf(const ns::Alert& alert) {
  const auto value = alert.associatedValue(&VXAssociatedKeys::viewModalAlertView);
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<VXViewModalAlertView>(*object) : nullptr;
}

const objc::CategoryRegistration alertCategory{{
    .className = "NSAlert",
    .instanceMethods =
        {
            {"vx_beginSheetModalForView:completionHandler:",
             [](ns::Alert& self, const objc::Ref<ns::View>& view, const std::function<void(std::int64_t)>& handler) {
               vx_beginSheetModalForView(std::static_pointer_cast<ns::Alert>(self.self()), view, handler);
             }},
            {dismissAction,
             [](ns::Alert& self, const objc::Value& sender) {
               vx_dismissAlertWithClickedButton(std::static_pointer_cast<ns::Alert>(self.self()), sender);
             }},
        },
}};

const objc::CategoryRegistration viewCategory{{
    .className = "NSView",
    .instanceMethods =
        {
            {"vx_isAlertAttached", [](const ns::View& self) { return vx_isAlertAttached(self); }},
            {"setVx_isAlertAttached:", [](ns::View& self, bool attached) { vx_setIsAlertAttached(self, attached); }},
        },
}};

}  // namespace

void vx_beginSheetModalForView(const objc::Ref<ns::Alert>& alert, const objc::Ref<ns::View>& view,
                               std::function<void(std::int64_t)> completionHandler) {
  if (!alert || !view)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[NSAlert vx_beginSheetModalForView:completionHandler:]: an alert and a view are needed");
  // Checked before the overlay is made, because making it moves the content out of the alert's
  // window.
  if (overlayOf(*alert))
    throw ns::Exception("NSInvalidArgumentException",
                        "-[NSAlert vx_beginSheetModalForView:completionHandler:]: the alert is already shown over a view");
  const auto overlay = VXViewModalAlertView::make(alert, view);
  // Retargeted once laid out, so that a button the layout adds (the "OK" of an alert without
  // buttons) ends the alert too.
  for (const auto& button : alert->buttons()) {
    button->setTarget(alert);
    button->setAction(dismissAction);
  }
  // Stays nil without a completion handler; dismissal then finds no block to call.
  objc::Value handler;
  if (completionHandler)
    handler = objc::Block::make([completionHandler = std::move(completionHandler)](std::span<const objc::Value> arguments) {
      completionHandler(arguments.empty() ? 0 : arguments.front().int64Value());
      return objc::Value();
    });
  alert->setAssociatedValue(&VXAssociatedKeys::viewModalAlertCompletionHandler, handler);
  alert->setAssociatedValue(&VXAssociatedKeys::viewModalAlertView, objc::Value(overlay));

  view->addSubview(overlay);
  vx_setIsAlertAttached(*view, true);

  // The view may be in no window at all, or hidden; the first responder is then left alone.
  const auto window = overlay->window();
  if (window && window->isVisible() && !overlay->isHiddenOrHasHiddenAncestor()) {
    const auto& buttons = alert->buttons();
    if (buttons.empty())
      window->makeFirstResponder(overlay);
    else
      window->makeFirstResponder(buttons.back());
  }
}

void vx_dismissAlertWithClickedButton(const objc::Ref<ns::Alert>& alert, const objc::Value& sender) {
  if (!alert) return;
  // This reference keeps the overlay alive while it is removed from its superview.
  const auto overlay = overlayOf(*alert);
  if (!overlay) return;
  const std::int64_t response = objc::respondsToSelector(sender, "tag") ? objc::send<std::int64_t>(sender, "tag") : 0;

  // Read before the removal, after which the overlay has no superview to ask.
  const auto parent = overlay->superview();
  overlay->removeFromSuperview();
  // From here on the alert counts as not shown: a second dismissal does nothing, and the handler
  // may show it again.
  alert->setAssociatedValue(&VXAssociatedKeys::viewModalAlertView, objc::Value());
  // Another alert may still be shown over the same view.
  if (parent)
    vx_setIsAlertAttached(*parent, std::ranges::any_of(parent->subviews(), [](const auto& subview) {
                            return std::dynamic_pointer_cast<VXViewModalAlertView>(subview) != nullptr;
                          }));

  // Taken out before it runs: the block may show the alert again.
  const auto handler = alert->associatedValue(&VXAssociatedKeys::viewModalAlertCompletionHandler);
  alert->setAssociatedValue(&VXAssociatedKeys::viewModalAlertCompletionHandler, objc::Value());
  if (const objc::BlockRef* block = handler.block()) (**block)(std::array{objc::Value(response)});
}

bool vx_isAlertAttached(const ns::View& view) {
  const auto value = view.associatedValue(&VXAssociatedKeys::isAlertAttached);
  // Only numbers and booleans are converted. A flag never set, or a value of another kind, reads
  // as false.
  switch (value.kind()) {
    case objc::Kind::boolean:
    case objc::Kind::integer:
    case objc::Kind::unsignedInteger:
    case objc::Kind::real:
      return value.boolValue();
    default:
      return false;
  }
}

// Stores the flag as given, without looking for overlays; dismissal works out the right value
// before calling this.
void vx_setIsAlertAttached(ns::View& view, bool attached) {
  view.setAssociatedValue(&VXAssociatedKeys::isAlertAttached, attached);
}
