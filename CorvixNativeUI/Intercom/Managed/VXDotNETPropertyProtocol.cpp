#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETNullObject.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXDotNETPropertyProtocol",
                                           .selectors = {"name", "type", "canRead", "canWrite",
                                                         "getWithTargetObject:error:", "set:withTargetObject:error:"}}};
const objc::AdapterRegistration<VXDotNETPropertyProtocol, VXDotNETPropertyProtocolForeignAdapter> adapter{
    "VXDotNETPropertyProtocol"};

}  // namespace

ns::Result<objc::Ref<VXDotNETObjectProtocol>> VXDotNETPropertyProtocol::get(
    const objc::Ref<VXDotNETObjectProtocol>& target) {
  ns::ErrorRef error;
  objc::Ref<VXDotNETObjectProtocol> value = getWithTargetObject(target, error);
  if (!value) return ns::failure(error ? error : vx_errorWithDescription("The managed property gave no value"));
  // The managed null is the shared object itself; another null object is an ordinary value.
  if (dynamic_cast<const objc::Object*>(value.get()) == VXDotNETNullObject::null().get()) return nullptr;
  return value;
}

std::string VXDotNETPropertyProtocolForeignAdapter::name() {
  static const objc::Selector selector("name");
  return objc::send<std::string>(foreign().self(), selector);
}

objc::Ref<VXDotNETTypeProtocol> VXDotNETPropertyProtocolForeignAdapter::type() {
  static const objc::Selector selector("type");
  return objc::send<objc::Ref<VXDotNETTypeProtocol>>(foreign().self(), selector);
}

bool VXDotNETPropertyProtocolForeignAdapter::canRead() {
  static const objc::Selector selector("canRead");
  return objc::send<bool>(foreign().self(), selector);
}

bool VXDotNETPropertyProtocolForeignAdapter::canWrite() {
  static const objc::Selector selector("canWrite");
  return objc::send<bool>(foreign().self(), selector);
}

objc::Ref<VXDotNETObjectProtocol> VXDotNETPropertyProtocolForeignAdapter::getWithTargetObject(
    const objc::Ref<VXDotNETObjectProtocol>& target, ns::ErrorRef& error) {
  static const objc::Selector selector("getWithTargetObject:error:");
  return objc::sendWithError<objc::Ref<VXDotNETObjectProtocol>>(foreign().self(), selector, error, target);
}

bool VXDotNETPropertyProtocolForeignAdapter::set(const objc::Ref<VXDotNETObjectProtocol>& value,
                                                 const objc::Ref<VXDotNETObjectProtocol>& target, ns::ErrorRef& error) {
  static const objc::Selector selector("set:withTargetObject:error:");
  return objc::sendWithError<bool>(foreign().self(), selector, error, value, target);
}
