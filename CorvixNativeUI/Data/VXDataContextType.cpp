#include "CorvixNativeUI/Data/VXDataContextType.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXDataContextType",
    .superclass = "VXStringWrapper",
    .alloc = objc::allocate<VXDataContextType>,
    .classMethods = {{"none", &VXDataContextType::none}},
}};

}  // namespace

const objc::Class& VXDataContextType::objcClass() const { return registration.cls(); }

const objc::Ref<VXDataContextType>& VXDataContextType::none() {
  static const objc::Ref<VXDataContextType> shared = make("");
  return shared;
}
