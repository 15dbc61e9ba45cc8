/*
 * Registers the removal result's two properties with the runtime and makes its plain init
 * unavailable.
 */
#include "CorvixNativeUI/Desktop/System/VXSSHKeygenRemoveHostResult.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSSHKeygenRemoveHostResult,
         .instanceMethods = {
             {"success", &VXSSHKeygenRemoveHostResult::success},
             {"details", &VXSSHKeygenRemoveHostResult::details},
             objc::unavailableInit(),
         });
