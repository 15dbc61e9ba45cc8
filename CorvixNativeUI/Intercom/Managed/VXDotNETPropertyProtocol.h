#pragma once

#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

class VXDotNETObjectProtocol;
class VXDotNETTypeProtocol;

// The property's name, type and access, and the selector forms of reading it on a target (nullptr
// with the error filled) and writing a value to it (false with the error filled).
#define VX_DOTNET_PROPERTY_PROTOCOL(X, C)                                                                   \
  X(C, std::string, name, "name", )                                                                         \
  X(C, objc::Ref<VXDotNETTypeProtocol>, type, "type", )                                                     \
  X(C, bool, canRead, "canRead", )                                                                          \
  X(C, bool, canWrite, "canWrite", )                                                                        \
  X(C, objc::Ref<VXDotNETObjectProtocol>, getWithTargetObject, "getWithTargetObject:error:", ,              \
    const objc::Ref<VXDotNETObjectProtocol>&, ns::ErrorRef&)                                                \
  X(C, bool, set, "set:withTargetObject:error:", , const objc::Ref<VXDotNETObjectProtocol>&,                \
    const objc::Ref<VXDotNETObjectProtocol>&, ns::ErrorRef&)

// A proxy of one property of a managed type, implemented by the managed program.
class VXDotNETPropertyProtocol {
 public:
  virtual ~VXDotNETPropertyProtocol() = default;

  OBJC_PROTOCOL_MEMBERS(VX_DOTNET_PROPERTY_PROTOCOL)

  // The value on the target, nullptr for the managed null (the shared VXDotNETNullObject.null); a
  // read that fails passes the managed program's error on.
  ns::Result<objc::Ref<VXDotNETObjectProtocol>> get(const objc::Ref<VXDotNETObjectProtocol>& target);
};

OBJC_FOREIGN_ADAPTER(VXDotNETPropertyProtocol, VX_DOTNET_PROPERTY_PROTOCOL)
