/*
 * Registers the managed null's class and supplies the one shared instance behind its null method.
 * Its objcValueWithError gives a platform null, which VXDotNETObjectProtocol::objcValue turns into
 * a successful nil.
 */
#include "CorvixNativeUI/Intercom/Managed/VXDotNETNullObject.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXDotNETNullObject,
         .protocols = {"VXDotNETObjectProtocol"},
         .instanceMethods = {
              {"type", [](VXDotNETNullObject& self) { return self.type(); }},
              {"objcValueWithError:",
               [](VXDotNETNullObject& self) -> ns::Result<objc::Value> {
                 ns::ErrorRef error;
                 return self.objcValueWithError(error);
               }},
          },
         .classMethods = {{"null", [] { return VXDotNETNullObject::null(); }}});

const objc::Ref<VXDotNETNullObject>& VXDotNETNullObject::null() {
  // VXDotNETPropertyProtocol::get compares addresses with this object, so it must stay the same
  // one for the whole run.
  static const objc::Ref<VXDotNETNullObject> shared = make();
  return shared;
}

objc::Value VXDotNETNullObject::objcValueWithError(ns::ErrorRef&) { return ns::Null::make(); }
