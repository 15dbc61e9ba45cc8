#pragma once

#include "Platform/ObjC/Error.h"

// The error objects shared by every native store; each is one object for the whole process.
struct VXDataStoreErrors {
  // "dataContainer was not found": the store holds no container with the identifier asked for.
  static const ns::ErrorRef& dataContainerNotFoundError();
};
