#pragma once

#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

class VXDataContainer;

// The root containers, and the container whose id is given (failing when the store holds none).
#define VX_DATA_STORE_PROTOCOL(X, C)                                                                           \
  X(C, ns::Result<std::vector<objc::Ref<VXDataContainer>>>, rootDataContainers, "rootDataContainersWithError:", ) \
  X(C, ns::Result<objc::Ref<VXDataContainer>>, dataContainer, "dataContainerWithID:error:", , const ns::UUID&)

// What holds a tree of data containers and finds them by identifier.
class VXDataStore {
 public:
  virtual ~VXDataStore() = default;
  OBJC_PROTOCOL_MEMBERS(VX_DATA_STORE_PROTOCOL)

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();
};

OBJC_FOREIGN_ADAPTER(VXDataStore, VX_DATA_STORE_PROTOCOL)
