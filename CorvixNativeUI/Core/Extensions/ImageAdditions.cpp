#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSImage",
    // After alloc the initializer answers a new object, as an initializer may; sent to the class it
    // makes one in a single step (the runtime allocates by itself only for selectors beginning "init").
    .instanceMethods = {{"vx_initWithBase64String:",
                         [](const ns::Image&, const std::string& base64) { return vx_imageWithBase64String(base64); }}},
    .classMethods = {{"vx_initWithBase64String:",
                      [](const std::string& base64) { return vx_imageWithBase64String(base64); }}},
}};

}  // namespace

objc::Ref<ns::Image> vx_imageWithBase64String(std::string_view base64) {
  auto bitmap = vx_bitmapImageRepWithBase64String(base64);
  if (!bitmap) return nullptr;
  auto image = ns::Image::make(bitmap->size());
  image->addRepresentation(std::move(bitmap));
  return image;
}
