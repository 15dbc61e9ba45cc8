/*
 * Exposes the disk-image settings to the runtime as getter and setter pairs, plus a class method
 * that hands out one shared instance.
 */
#include "CorvixNativeUI/Files/Compression/VXDMGCompressorOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXDMGCompressorOptions,
         .instanceMethods = {
             {"timeout", &VXDMGCompressorOptions::timeout},
             {"setTimeout:", &VXDMGCompressorOptions::setTimeout},
             {"dmgFormat", &VXDMGCompressorOptions::dmgFormat},
             {"setDmgFormat:", &VXDMGCompressorOptions::setDmgFormat},
             {"volumeName", &VXDMGCompressorOptions::volumeName},
             {"setVolumeName:", &VXDMGCompressorOptions::setVolumeName},
         },
         .classMethods = {{"default", &VXDMGCompressorOptions::defaultOptions}});

const objc::Ref<VXDMGCompressorOptions>& VXDMGCompressorOptions::defaultOptions() {
  // The language runs this initialisation once even when several threads make the first call
  // together, and the returned reference stays valid until static destruction.
  static const objc::Ref<VXDMGCompressorOptions> options = make();
  return options;
}
