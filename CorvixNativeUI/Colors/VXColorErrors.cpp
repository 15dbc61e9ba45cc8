/*
 * Creates the two errors with which reading a colour entry can fail. Each is a function-local
 * static, built once on the first call even when threads race for it, and returned by reference,
 * so repeated calls give the same object.
 */
#include "CorvixNativeUI/Colors/VXColorErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXColorErrors,
         .classMethods = {{"invalidJSONNameError", &VXColorErrors::invalidJSONNameError},
                          {"invalidJSONColorError", &VXColorErrors::invalidJSONColorError}});

const ns::ErrorRef& VXColorErrors::invalidJSONNameError() {
  static const ns::ErrorRef error = vx_errorWithDescription(
      "Failed to parse JSON as the required key \"name\" was either not found, empty or not in the expected format.");
  return error;
}

const ns::ErrorRef& VXColorErrors::invalidJSONColorError() {
  static const ns::ErrorRef error = vx_errorWithDescription(
      "Failed to parse JSON as the required key \"color\" was either not found, empty or not in the expected format.");
  return error;
}
