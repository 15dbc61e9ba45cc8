/*
 * Registers the eject options with the runtime and holds their shared default object.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilEjectOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXHDIUtilEjectOptions,
         .superclass = "VXHDIUtilOptions",
         .instanceMethods = {
             {"force", &VXHDIUtilEjectOptions::force},
             {"setForce:", &VXHDIUtilEjectOptions::setForce},
         },
         .classMethods = {{"default", &VXHDIUtilEjectOptions::defaultOptions}});

// Setting "force" here would force later ejects that use the defaults; make() gives separate
// options.
const objc::Ref<VXHDIUtilEjectOptions>& VXHDIUtilEjectOptions::defaultOptions() {
  static const objc::Ref<VXHDIUtilEjectOptions> options = make();
  return options;
}
