#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXCodeSignatureErrors",
    .alloc = objc::allocate<VXCodeSignatureErrors>,
    .classMethods = {{"failedToRetrieveCodeSignatureError", &VXCodeSignatureErrors::failedToRetrieveCodeSignatureError}},
}};

}  // namespace

const objc::Class& VXCodeSignatureErrors::objcClass() const { return registration.cls(); }

const ns::ErrorRef& VXCodeSignatureErrors::failedToRetrieveCodeSignatureError() {
  static const ns::ErrorRef error = vx_errorWithDescription("Failed to retrieve the code signature.");
  return error;
}
