#pragma once

#include <string_view>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Color.h"

// The bitmap of Base64 text holding encoded image data; characters outside the Base64 alphabet
// (line breaks) are skipped. Nothing when the text does not decode or the bytes are no image.
objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepWithBase64String(std::string_view base64);
// The bitmap's PNG tinted by vx_tintedImageRepresentation; nothing when it cannot be encoded.
objc::Ref<ns::ImageRep> vx_tintedImageRepresentation(const ns::BitmapImageRep& bitmap, const ns::Color& tint);
