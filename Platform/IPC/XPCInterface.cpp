/*
 * Ties a connection to a registered protocol by name and answers whether a selector belongs to it.
 */
#include "Platform/IPC/XPCInterface.h"

#include <algorithm>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(XPCInterface, "NSXPCInterface", .alloc = nullptr,
           .instanceMethods = {objc::unavailableInit()},
           .classMethods = {{"interfaceWithProtocol:", &XPCInterface::interfaceWithProtocol}});

objc::Ref<XPCInterface> XPCInterface::interfaceWithProtocol(const std::string& protocol) {
  if (!objc::getProtocol(protocol)) throw Exception("NSInvalidArgumentException", "No protocol named " + protocol);
  return std::make_shared<XPCInterface>(protocol);
}

// Looks the protocol up anew on each call, so the registry's current entry counts; without an
// entry nothing is declared.
bool XPCInterface::declares(const objc::Selector& selector) const {
  const auto* protocol = objc::getProtocol(protocol_);
  return protocol && std::ranges::find(protocol->selectors, selector) != protocol->selectors.end();
}

}  // namespace ns
