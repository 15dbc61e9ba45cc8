#pragma once

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManagerDelegate.h"

class VXBonjourInventoryManager;

// Told the merged list of resolved services after every event of any of the inventory's managers.
#define VX_BONJOUR_INVENTORY_MANAGER_DELEGATE_PROTOCOL(X, C)                                                  \
  X(C, void, bonjourInventoryManagerDidUpdateInventory,                                                       \
    "bonjourInventoryManager:didUpdateInventoryWithResolvedServices:", , const objc::Ref<VXBonjourInventoryManager>&, \
    const VXBonjourServices&)

class VXBonjourInventoryManagerDelegate {
 public:
  virtual ~VXBonjourInventoryManagerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_BONJOUR_INVENTORY_MANAGER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXBonjourInventoryManagerDelegate, VX_BONJOUR_INVENTORY_MANAGER_DELEGATE_PROTOCOL)
