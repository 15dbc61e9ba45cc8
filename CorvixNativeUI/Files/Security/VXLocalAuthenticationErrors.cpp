/*
 * Builds two fixed errors, each on its first request, and hands out the same object from then on,
 * both to C++ callers and through the class methods registered here.
 */
#include "CorvixNativeUI/Files/Security/VXLocalAuthenticationErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXLocalAuthenticationErrors,
         .classMethods = {
             {"authenticationIsNotAvailableUnknownError",
              &VXLocalAuthenticationErrors::authenticationIsNotAvailableUnknownError},
             {"authenticationFailedUnknownError", &VXLocalAuthenticationErrors::authenticationFailedUnknownError},
         });

const ns::ErrorRef& VXLocalAuthenticationErrors::authenticationIsNotAvailableUnknownError() {
  // A function-local static is initialised once even when threads race for the first call, so
  // callers may recognise the error by its reference.
  static const ns::ErrorRef error =
      vx_errorWithDescription("Authentication is not available due to an unknown error.");
  return error;
}

const ns::ErrorRef& VXLocalAuthenticationErrors::authenticationFailedUnknownError() {
  static const ns::ErrorRef error =
      vx_errorWithDescription("Authentication failed to verify your identity due to an unknown error.");
  return error;
}
