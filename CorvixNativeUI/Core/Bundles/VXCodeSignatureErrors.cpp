/*
 * Makes one error object on first request and returns a reference to that same object afterwards,
 * so callers can recognise this failure by comparing references.
 */
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXCodeSignatureErrors,
         .classMethods = {{"failedToRetrieveCodeSignatureError", &VXCodeSignatureErrors::failedToRetrieveCodeSignatureError}});

const ns::ErrorRef& VXCodeSignatureErrors::failedToRetrieveCodeSignatureError() {
  static const ns::ErrorRef error = vx_errorWithDescription("Failed to retrieve the code signature.");
  return error;
}
