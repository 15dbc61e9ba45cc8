/*
 * Registers the create options with the runtime and holds their shared default object.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilCreateOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXHDIUtilCreateOptions,
         .superclass = "VXHDIUtilOptions",
         .instanceMethods = {
             {"dmgFormat", &VXHDIUtilCreateOptions::dmgFormat},
             {"setDmgFormat:", &VXHDIUtilCreateOptions::setDmgFormat},
             {"volumeName", &VXHDIUtilCreateOptions::volumeName},
             {"setVolumeName:", &VXHDIUtilCreateOptions::setVolumeName},
         },
         .classMethods = {{"default", &VXHDIUtilCreateOptions::defaultOptions}});

// Callers that want settings of their own should use make(): a format set here would also apply to
// the next image made with the defaults.
const objc::Ref<VXHDIUtilCreateOptions>& VXHDIUtilCreateOptions::defaultOptions() {
  static const objc::Ref<VXHDIUtilCreateOptions> options = make();
  return options;
}
