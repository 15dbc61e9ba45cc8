#include "CorvixNativeUI/Intercom/Managed/VXDotNETNullObject.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXDotNETNullObject",
    .alloc = objc::allocate<VXDotNETNullObject>,
    .protocols = {"VXDotNETObjectProtocol"},
    .instanceMethods =
        {
            {"type", [](VXDotNETNullObject& self) { return self.type(); }},
            {"objcValueWithError:",
             [](VXDotNETNullObject& self) -> ns::Result<objc::Value> {
               ns::ErrorRef error;
               return self.objcValueWithError(error);
             }},
        },
    .classMethods = {{"null", [] { return VXDotNETNullObject::null(); }}},
}};

}  // namespace

const objc::Ref<VXDotNETNullObject>& VXDotNETNullObject::null() {
  static const objc::Ref<VXDotNETNullObject> shared = make();
  return shared;
}

const objc::Class& VXDotNETNullObject::objcClass() const { return registration.cls(); }

objc::Value VXDotNETNullObject::objcValueWithError(ns::ErrorRef&) { return ns::Null::make(); }
