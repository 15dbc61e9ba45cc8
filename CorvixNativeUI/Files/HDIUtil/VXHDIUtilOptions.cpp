/*
 * Registers the time-out accessors that the attach, create, detach and eject options inherit.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXHDIUtilOptions,
         .instanceMethods = {
             {"timeout", &VXHDIUtilOptions::timeout},
             {"setTimeout:", &VXHDIUtilOptions::setTimeout},
         });
