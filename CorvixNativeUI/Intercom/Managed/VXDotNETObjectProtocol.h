#pragma once

#include <concepts>
#include <vector>

#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETPropertyProtocol.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

class VXDotNETTypeProtocol;

// What a native owner of wrapper fields hands to bindDotNETWrappers: its own wrappers, in declaration order.
using VXDotNETWrapperList = std::vector<VXWrappedDotNETPropertyProtocol*>;

// An owner declares its own wrapper fields with a member `VXDotNETWrapperList dotNETWrappers()`. A
// list inherited from a base class does not count: only the wrappers of the owner's own class are bound.
template <class Owner>
concept VXDeclaresDotNETWrappers = requires {
  { &Owner::dotNETWrappers } -> std::same_as<VXDotNETWrapperList (Owner::*)()>;
};

// The object's managed type (or nullptr), and the selector form of its value: the value as a
// platform value, or nil with the error filled.
#define VX_DOTNET_OBJECT_PROTOCOL(X, C)                                        \
  X(C, objc::Ref<VXDotNETTypeProtocol>, type, "type", )                        \
  X(C, objc::Value, objcValueWithError, "objcValueWithError:", , ns::ErrorRef&)

// A proxy of one managed object, implemented by the managed program.
class VXDotNETObjectProtocol {
 public:
  virtual ~VXDotNETObjectProtocol() = default;

  OBJC_PROTOCOL_MEMBERS(VX_DOTNET_OBJECT_PROTOCOL)

  // The value, nil for the platform's null; a read that fails passes the managed program's error on.
  ns::Result<objc::Value> objcValue();

  // Makes this proxy the instance of every wrapper the owner's own class declares; other fields,
  // and wrappers declared by base classes, are left alone.
  template <class Owner>
  void bindDotNETWrappers(Owner& owner) {
    if constexpr (VXDeclaresDotNETWrappers<Owner>) bindWrappers(owner.dotNETWrappers());
  }

 private:
  void bindWrappers(const VXDotNETWrapperList& wrappers);
  // This proxy as a counted reference, for the wrappers to hold.
  objc::Ref<VXDotNETObjectProtocol> reference();
};

OBJC_FOREIGN_ADAPTER(VXDotNETObjectProtocol, VX_DOTNET_OBJECT_PROTOCOL)
