/*
 * Registers the item and its view accessors for messages; make builds the item from its identifier
 * and then installs the view through setView, so the main thread rule of setView holds for make
 * too.
 */
#include "Platform/AppKit/CustomTouchBarItem.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(CustomTouchBarItem, "NSCustomTouchBarItem", .alloc = objc::allocate<CustomTouchBarItem>,
           .superclass = "NSTouchBarItem",
           .instanceMethods = {
               {"view", &CustomTouchBarItem::view},
               {"setView:", &CustomTouchBarItem::setView},
           });

objc::Ref<CustomTouchBarItem> CustomTouchBarItem::make(std::string identifier, const objc::Ref<View>& view) {
  auto item = std::make_shared<CustomTouchBarItem>(std::move(identifier));
  item->setView(view);
  return item;
}

}  // namespace ns
