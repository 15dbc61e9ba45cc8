/*
 * Makes bitmaps from Base64 text and tinted copies of existing bitmaps, for native callers and for
 * selectors on NSBitmapImageRep. Each path goes through encoded image bytes, and a step that fails
 * ends it with null rather than an error.
 */
#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"

#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSBitmapImageRep",
    // Sent to the class: the runtime allocates only for selectors that begin with "init".
    .instanceMethods = {{"vx_tintedImageRepresentationWithTintColor:",
                         [](const ns::BitmapImageRep& self, const objc::Ref<ns::Color>& tint) {
                           // A null tint is answered here, because the native function takes the
                           // colour by reference.
                           return tint ? vx_tintedImageRepresentation(self, *tint) : nullptr;
                         }}},
    .classMethods = {{"vx_initWithBase64String:",
                      [](const std::string& base64) { return vx_bitmapImageRepWithBase64String(base64); }}},
}};

}  // namespace

objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepWithBase64String(std::string_view base64) {
  const auto data = ns::base64Decode(base64, true);
  if (!data) return nullptr;
  return ns::BitmapImageRep::imageRepWithData(*data);
}

objc::Ref<ns::ImageRep> vx_tintedImageRepresentation(const ns::BitmapImageRep& bitmap, const ns::Color& tint) {
  const auto png = bitmap.pngData();
  if (!png) return nullptr;
  auto tinted = vx_tintedImageRepresentation(*png, tint);
  // The tinting overload sees only the PNG bytes, so the size the source bitmap reports is carried
  // over by hand.
  if (tinted) tinted->setSize(bitmap.size());
  return tinted;
}
