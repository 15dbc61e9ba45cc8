/*
 * Turns the read of a managed property into a Result with three outcomes: an object, nullptr for
 * the managed null, or a failure.
 */
#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETNullObject.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

ns::Result<objc::Ref<VXDotNETObjectProtocol>> VXDotNETPropertyProtocol::get(
    const objc::Ref<VXDotNETObjectProtocol>& target) {
  ns::ErrorRef error;
  objc::Ref<VXDotNETObjectProtocol> value = getWithTargetObject(target, error);
  // A missing value must be caught first, because from here on nullptr stands for a successful
  // read of the managed null.
  if (!value) return ns::failure(error ? error : vx_errorWithDescription("The managed property gave no value"));
  // The managed null is the shared object itself; another null object is an ordinary value.
  if (dynamic_cast<const objc::Object*>(value.get()) == VXDotNETNullObject::null().get()) return nullptr;
  return value;
}

OBJC_PROTOCOL(VXDotNETPropertyProtocol, VX_DOTNET_PROPERTY_PROTOCOL, objc::ForeignAnswers);
