/*
 * Defines the runtime side of the inventory's delegate protocol from the method list in its
 * header.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourInventoryManagerDelegate.h"

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourInventoryManager.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourService.h"

OBJC_PROTOCOL(VXBonjourInventoryManagerDelegate, VX_BONJOUR_INVENTORY_MANAGER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
