/*
 * Exposes the mount point to the runtime, where sending "init" ends the process.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilAttachResult.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXHDIUtilAttachResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"mountPoint", &VXHDIUtilAttachResult::mountPoint},
         });
