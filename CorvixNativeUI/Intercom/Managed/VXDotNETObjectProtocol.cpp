/*
 * Adds native helpers on top of the selectors that a managed proxy answers. objcValue turns the
 * form with an error parameter into a Result, and bindWrappers hands each wrapper in the list a
 * counted reference to this proxy.
 */
#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

ns::Result<objc::Value> VXDotNETObjectProtocol::objcValue() {
  ns::ErrorRef error;
  objc::Value value = objcValueWithError(error);
  if (value.isNil()) return ns::failure(error ? error : vx_errorWithDescription("The managed object gave no value"));
  // The order matters: nil above means failure, while a platform null is a successful read that
  // gives nil.
  if (ns::Null::isNull(value)) return objc::Value();
  return value;
}

void VXDotNETObjectProtocol::bindWrappers(const VXDotNETWrapperList& wrappers) {
  // Returning before reference() means that a proxy which is no runtime object is fatal only when
  // there are wrappers to bind.
  if (wrappers.empty()) return;
  const objc::Ref<VXDotNETObjectProtocol> self = reference();
  for (VXWrappedDotNETPropertyProtocol* wrapper : wrappers)
    if (wrapper) wrapper->setInstance(self);
}

objc::Ref<VXDotNETObjectProtocol> VXDotNETObjectProtocol::reference() {
  // For an adapter, the reference is obtained from the foreign object it stands for, not from the
  // adapter itself.
  if (auto* adapted = dynamic_cast<objc::ForeignAdapter*>(this)) return adapted->foreign().adapter<VXDotNETObjectProtocol>();
  if (const auto* object = dynamic_cast<const objc::Object*>(this))
    return std::dynamic_pointer_cast<VXDotNETObjectProtocol>(object->self());
  ns::fatal("VXDotNETObjectProtocol: a proxy must be a runtime object to bind wrappers");
}

OBJC_PROTOCOL(VXDotNETObjectProtocol, VX_DOTNET_OBJECT_PROTOCOL, objc::ForeignAnswers);
