/*
 * Registers the detach options with the runtime and holds their shared default object.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilDetachOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXHDIUtilDetachOptions,
         .superclass = "VXHDIUtilOptions",
         .instanceMethods = {
             {"force", &VXHDIUtilDetachOptions::force},
             {"setForce:", &VXHDIUtilDetachOptions::setForce},
         },
         .classMethods = {{"default", &VXHDIUtilDetachOptions::defaultOptions}});

// Setting "force" here would force later detaches that use the defaults; make() gives separate
// options.
const objc::Ref<VXHDIUtilDetachOptions>& VXHDIUtilDetachOptions::defaultOptions() {
  static const objc::Ref<VXHDIUtilDetachOptions> options = make();
  return options;
}
