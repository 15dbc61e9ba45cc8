/*
 * Registers the toolbar item with the runtime, binding each selector straight to a C++ member.
 */
#include "Platform/AppKit/ToolbarItem.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

// With no lambdas in between, a missing tool tip or action arrives in its setter as an empty
// optional, and is stored as such instead of becoming an empty string.
OBJC_CLASS(ToolbarItem, "NSToolbarItem", .alloc = objc::allocate<ToolbarItem>,
           .instanceMethods = {
               {"initWithItemIdentifier:", &ToolbarItem::initWithItemIdentifier},
               {"itemIdentifier", &ToolbarItem::itemIdentifier},
               {"label", &ToolbarItem::label},
               {"setLabel:", &ToolbarItem::setLabel},
               {"toolTip", &ToolbarItem::toolTip},
               {"setToolTip:", &ToolbarItem::setToolTip},
               {"image", &ToolbarItem::image},
               {"setImage:", &ToolbarItem::setImage},
               {"target", &ToolbarItem::target},
               {"setTarget:", &ToolbarItem::setTarget},
               {"action", &ToolbarItem::action},
               {"setAction:", &ToolbarItem::setAction},
           });

}  // namespace ns
