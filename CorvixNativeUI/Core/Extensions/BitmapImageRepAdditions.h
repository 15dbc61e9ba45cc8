#pragma once

#include <string_view>

#include "Platform/AppKit/BitmapImageRep.h"

// The bitmap of Base64 text holding encoded image data; characters outside the Base64 alphabet
// (line breaks) are skipped. Nothing when the text does not decode or the bytes are no image.
objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepWithBase64String(std::string_view base64);
