#include "CorvixNativeUI/Data/VXDataType.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXDataType",
    .superclass = "VXStringWrapper",
    .alloc = objc::allocate<VXDataType>,
    .classMethods = {{"none", &VXDataType::none}},
}};

}  // namespace

const objc::Class& VXDataType::objcClass() const { return registration.cls(); }

const objc::Ref<VXDataType>& VXDataType::none() {
  static const objc::Ref<VXDataType> shared = make("");
  return shared;
}
