#pragma once

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The errors of reading a named colour from its JSON properties, each one shared object.
class VXColorErrors final : public objc::Object {
 public:
  OBJC_OBJECT

  static const ns::ErrorRef& invalidJSONNameError();
  static const ns::ErrorRef& invalidJSONColorError();
};
