/*
 * Registers the class under VXStringWrapper; native code and the none selector share one empty
 * instance, made on first use.
 */
#include "CorvixNativeUI/Data/VXDataType.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXDataType,
         .superclass = "VXStringWrapper",
         .classMethods = {{"none", &VXDataType::none}});

const objc::Ref<VXDataType>& VXDataType::none() {
  static const objc::Ref<VXDataType> shared = make("");
  return shared;
}
