#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXDotNETTypeProtocol", .selectors = {"name", "fullName", "propertyNames", "properties"}}};
const objc::AdapterRegistration<VXDotNETTypeProtocol, VXDotNETTypeProtocolForeignAdapter> adapter{"VXDotNETTypeProtocol"};

}  // namespace

objc::Ref<VXDotNETPropertyProtocol> VXDotNETTypeProtocol::property(const std::string& name) {
  for (auto& candidate : properties())
    if (candidate && candidate->name() == name) return candidate;
  return nullptr;
}

std::string VXDotNETTypeProtocolForeignAdapter::name() {
  static const objc::Selector selector("name");
  return objc::send<std::string>(foreign().self(), selector);
}

std::string VXDotNETTypeProtocolForeignAdapter::fullName() {
  static const objc::Selector selector("fullName");
  return objc::send<std::string>(foreign().self(), selector);
}

std::vector<std::string> VXDotNETTypeProtocolForeignAdapter::propertyNames() {
  static const objc::Selector selector("propertyNames");
  return objc::send<std::vector<std::string>>(foreign().self(), selector);
}

std::vector<objc::Ref<VXDotNETPropertyProtocol>> VXDotNETTypeProtocolForeignAdapter::properties() {
  static const objc::Selector selector("properties");
  return objc::send<std::vector<objc::Ref<VXDotNETPropertyProtocol>>>(foreign().self(), selector);
}
