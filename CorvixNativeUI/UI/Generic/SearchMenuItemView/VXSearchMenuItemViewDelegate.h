#pragma once

#include "Platform/ObjC/Protocol.h"

class VXSearchMenuItemView;

// Told when the search item's view has been placed in a window (its menu opened) or taken out.
#define VX_SEARCH_MENU_ITEM_VIEW_DELEGATE_PROTOCOL(X, C) \
  X(C, void, viewDidMoveToWindow, "viewDidMoveToWindow:", , const objc::Ref<VXSearchMenuItemView>&)

class VXSearchMenuItemViewDelegate {
 public:
  virtual ~VXSearchMenuItemViewDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SEARCH_MENU_ITEM_VIEW_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSearchMenuItemViewDelegate, VX_SEARCH_MENU_ITEM_VIEW_DELEGATE_PROTOCOL)
