/*
 * Registers the item as NSPopoverTouchBarItem under NSTouchBarItem and maps its selectors to the
 * C++ methods; only the label's setter needs an adapter.
 */
#include "Platform/AppKit/PopoverTouchBarItem.h"

#include <optional>

#include "Platform/AppKit/TouchBar.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

using P = PopoverTouchBarItem;

OBJC_CLASS(PopoverTouchBarItem, "NSPopoverTouchBarItem", .alloc = objc::allocate<PopoverTouchBarItem>,
           .superclass = "NSTouchBarItem",
           .instanceMethods = {
               {"collapsedRepresentationImage", &P::collapsedRepresentationImage},
               {"setCollapsedRepresentationImage:", &P::setCollapsedRepresentationImage},
               {"collapsedRepresentationLabel", &P::collapsedRepresentationLabel},
               {"setCollapsedRepresentationLabel:",
                [](P& item, const std::optional<std::string>& label) {
                  // The label is stored as a plain string, so a nil label becomes the empty string
                  // and the getter cannot tell the two apart afterwards.
                  item.setCollapsedRepresentationLabel(label.value_or(""));
                }},
               {"popoverTouchBar", &P::popoverTouchBar},
               {"setPopoverTouchBar:", &P::setPopoverTouchBar},
               {"showPopover:", &P::showPopover},
               {"dismissPopover:", &P::dismissPopover},
           });

}  // namespace ns
