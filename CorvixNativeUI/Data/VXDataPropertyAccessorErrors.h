#pragma once

#include "Platform/ObjC/Error.h"

struct VXDataPropertyAccessorErrors {
  // "dataContainer is nil": the accessor's container has been freed. One object for the whole process.
  static const ns::ErrorRef& dataContainerNilError();
};
