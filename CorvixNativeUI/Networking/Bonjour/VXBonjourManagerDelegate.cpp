/*
 * Registers the manager delegate's protocol with the runtime from the method table in its header.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManagerDelegate.h"

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManager.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourService.h"

OBJC_PROTOCOL(VXBonjourManagerDelegate, VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
