/*
 * Registers the tab item's accessors with the Objective-C runtime; initWithIdentifier: is there
 * for instances that the runtime allocated, which have missed the constructor that takes an
 * identifier.
 */
#include "Platform/AppKit/TabViewItem.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(TabViewItem, "NSTabViewItem",
         .alloc = objc::allocate<TabViewItem>,
         .instanceMethods = {
              {"initWithIdentifier:", &TabViewItem::initWithIdentifier},
              {"identifier", &TabViewItem::identifier},
              {"setIdentifier:", &TabViewItem::setIdentifier},
              {"label", &TabViewItem::label},
              {"setLabel:", &TabViewItem::setLabel},
              {"view", &TabViewItem::view},
              {"setView:", &TabViewItem::setView},
          });

}  // namespace ns
