#pragma once

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The errors of reading a palette's JSON description, each one shared object.
class VXColorPaletteErrors final : public objc::Object {
 public:
  OBJC_OBJECT

  static const ns::ErrorRef& invalidJSONFormatError();
  static const ns::ErrorRef& invalidJSONPaletteNameError();
  static const ns::ErrorRef& invalidJSONColorsError();
};
