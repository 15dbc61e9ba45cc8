/*
 * Registers the class under VXStringWrapper and keeps one empty instance, created on first use,
 * behind both names of none.
 */
#include "CorvixNativeUI/Data/VXDataKind.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXDataKind,
         .superclass = "VXStringWrapper",
         .classMethods = {{"none", &VXDataKind::none}});

const objc::Ref<VXDataKind>& VXDataKind::none() {
  static const objc::Ref<VXDataKind> shared = make("");
  return shared;
}
