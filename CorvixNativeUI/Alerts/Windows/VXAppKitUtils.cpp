/*
 * Registers each alignment constant as a class method of the same name, so that code reaching the
 * class through the runtime can read the numbers.
 */
#include "CorvixNativeUI/Alerts/Windows/VXAppKitUtils.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXAppKitUtils,
         .classMethods = {
             {"NSTextAlignmentLeft", [] { return VXAppKitUtils::NSTextAlignmentLeft; }},
             {"NSTextAlignmentRight", [] { return VXAppKitUtils::NSTextAlignmentRight; }},
             {"NSTextAlignmentCenter", [] { return VXAppKitUtils::NSTextAlignmentCenter; }},
             {"NSTextAlignmentJustified", [] { return VXAppKitUtils::NSTextAlignmentJustified; }},
         });
