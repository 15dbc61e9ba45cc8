#include "CorvixNativeUI/Files/Compression/VXZIPCompressorOptions.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXZIPCompressorOptions,
         .instanceMethods = {
             {"recursive", &VXZIPCompressorOptions::recursive},
             {"setRecursive:", &VXZIPCompressorOptions::setRecursive},
             {"storeSymlinks", &VXZIPCompressorOptions::storeSymlinks},
             {"setStoreSymlinks:", &VXZIPCompressorOptions::setStoreSymlinks},
         },
         .classMethods = {{"default", &VXZIPCompressorOptions::defaultOptions}});

const objc::Ref<VXZIPCompressorOptions>& VXZIPCompressorOptions::defaultOptions() {
  static const objc::Ref<VXZIPCompressorOptions> options = make();
  return options;
}
