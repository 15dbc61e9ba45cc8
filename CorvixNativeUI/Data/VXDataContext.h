#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/VXDataContextType.h"
#include "Platform/ObjC/Protocol.h"

// The kind of access asked for, the reason shown to the user, and extra data that goes with the
// request (any object, or nil).
#define VX_DATA_CONTEXT_PROTOCOL(X, C)                             \
  X(C, objc::Ref<VXDataContextType>, type, "type", )               \
  X(C, std::string, localizedReason, "localizedReason", )          \
  X(C, objc::Value, data, "data", )

// A request for access to values that a container hands out only under it.
class VXDataContext {
 public:
  virtual ~VXDataContext() = default;
  OBJC_PROTOCOL_MEMBERS(VX_DATA_CONTEXT_PROTOCOL)

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();
};

OBJC_FOREIGN_ADAPTER(VXDataContext, VX_DATA_CONTEXT_PROTOCOL)
