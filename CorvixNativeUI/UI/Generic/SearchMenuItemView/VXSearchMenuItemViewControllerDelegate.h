/*
 * Declares how a delegate hears the settled search text. One message list feeds both the C++
 * interface and the adapter for foreign objects, so the two cannot drift apart.
 */
#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

// Only declared here, because the controller's own header includes this one.
class VXSearchMenuItemViewController;

// Receives the search text once the typing has paused.
#define VX_SEARCH_MENU_ITEM_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                      \
  X(C, void, searchMenuItemViewControllerDidChangeSearchText,                                           \
    "searchMenuItemViewController:didChangeSearchText:", , const objc::Ref<VXSearchMenuItemViewController>&, \
    const std::string&)

class VXSearchMenuItemViewControllerDelegate {
 public:
  virtual ~VXSearchMenuItemViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SEARCH_MENU_ITEM_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSearchMenuItemViewControllerDelegate, VX_SEARCH_MENU_ITEM_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
