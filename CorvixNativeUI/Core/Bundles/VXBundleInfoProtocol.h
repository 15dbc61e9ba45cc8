#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

#define VX_BUNDLE_INFO_PROTOCOL(X, C)                                \
  X(C, std::string, name, "name", const)                             \
  X(C, std::string, identifier, "identifier", const)                 \
  X(C, std::string, versionString, "versionString", const)           \
  X(C, std::string, shortVersionString, "shortVersionString", const) \
  X(C, std::string, copyright, "copyright", const)

// What a bundle says about itself, as texts that are never absent.
class VXBundleInfoProtocol {
 public:
  virtual ~VXBundleInfoProtocol() = default;
  OBJC_PROTOCOL_MEMBERS(VX_BUNDLE_INFO_PROTOCOL)
};
