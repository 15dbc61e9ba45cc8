#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Protocol.h"

class VXDotNETPropertyProtocol;

// The managed type's name, its full name with the namespace ("System.String"), the names of its
// properties and the properties themselves.
#define VX_DOTNET_TYPE_PROTOCOL(X, C)                                                \
  X(C, std::string, name, "name", )                                                  \
  X(C, std::string, fullName, "fullName", )                                          \
  X(C, std::vector<std::string>, propertyNames, "propertyNames", )                   \
  X(C, std::vector<objc::Ref<VXDotNETPropertyProtocol>>, properties, "properties", )

// A proxy of one managed type, implemented by the managed program.
class VXDotNETTypeProtocol {
 public:
  virtual ~VXDotNETTypeProtocol() = default;

  OBJC_PROTOCOL_MEMBERS(VX_DOTNET_TYPE_PROTOCOL)

  // The first of `properties` whose name is exactly `name` (case-sensitive), or nullptr.
  objc::Ref<VXDotNETPropertyProtocol> property(const std::string& name);
};

OBJC_FOREIGN_ADAPTER(VXDotNETTypeProtocol, VX_DOTNET_TYPE_PROTOCOL)
