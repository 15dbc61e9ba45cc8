#include "CorvixNativeUI/Data/VXDataKind.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXDataKind",
    .superclass = "VXStringWrapper",
    .alloc = objc::allocate<VXDataKind>,
    .classMethods = {{"none", &VXDataKind::none}},
}};

}  // namespace

const objc::Class& VXDataKind::objcClass() const { return registration.cls(); }

const objc::Ref<VXDataKind>& VXDataKind::none() {
  static const objc::Ref<VXDataKind> shared = make("");
  return shared;
}
