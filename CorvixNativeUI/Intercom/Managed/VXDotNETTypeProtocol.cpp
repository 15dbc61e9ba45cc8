/*
 * Finds a property by scanning the list that properties() returns at each lookup, skipping null
 * entries, and registers the protocol's member list with the runtime.
 */
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

objc::Ref<VXDotNETPropertyProtocol> VXDotNETTypeProtocol::property(const std::string& name) {
  for (auto& candidate : properties())
    if (candidate && candidate->name() == name) return candidate;
  return nullptr;
}

OBJC_PROTOCOL(VXDotNETTypeProtocol, VX_DOTNET_TYPE_PROTOCOL, objc::ForeignAnswers);
