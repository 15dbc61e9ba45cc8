/*
 * Registers the class under VXStringWrapper and creates its shared empty value on first use, so
 * that native callers and the none selector reach the same object.
 */
#include "CorvixNativeUI/Data/VXDataContextType.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXDataContextType,
         .superclass = "VXStringWrapper",
         .classMethods = {{"none", &VXDataContextType::none}});

const objc::Ref<VXDataContextType>& VXDataContextType::none() {
  static const objc::Ref<VXDataContextType> shared = make("");
  return shared;
}
