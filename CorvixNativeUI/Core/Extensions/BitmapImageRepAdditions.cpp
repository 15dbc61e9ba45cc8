#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSBitmapImageRep",
    // Sent to the class: the runtime allocates only for selectors that begin with "init".
    .classMethods = {{"vx_initWithBase64String:",
                      [](const std::string& base64) { return vx_bitmapImageRepWithBase64String(base64); }}},
}};

}  // namespace

objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepWithBase64String(std::string_view base64) {
  const auto data = ns::base64Decode(base64, true);
  if (!data) return nullptr;
  return ns::BitmapImageRep::imageRepWithData(*data);
}
