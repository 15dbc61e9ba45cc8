/*
 * Makes showing an alert in a popover available both as a C++ function and as a selector on
 * NSAlert. The selector's lambda calls the function, so both ways end in VXAlertPopover::show.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AlertAdditions.h"

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSAlert",
    .instanceMethods =
        {
            {"vx_showAsPopoverRelativeToRect:ofView:preferredEdge:completionHandler:",
             [](ns::Alert& self, ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge,
                const std::function<void(std::int64_t)>& handler) {
               // self() yields the shared pointer under a base type; the cast gives it back as
               // ns::Alert, because the function takes a shared reference and not a plain one.
               vx_showAsPopover(std::static_pointer_cast<ns::Alert>(self.self()), rect, view, edge, handler);
             }},
        },
}};

}  // namespace

void vx_showAsPopover(const objc::Ref<ns::Alert>& alert, ns::Rect rect, const objc::Ref<ns::View>& view,
                      std::uint64_t preferredEdge, std::function<void(std::int64_t)> completionHandler) {
  VXAlertPopover::show(alert, rect, view, preferredEdge, std::move(completionHandler));
}
