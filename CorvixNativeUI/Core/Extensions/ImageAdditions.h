#pragma once

#include <string_view>

#include "Platform/AppKit/Image.h"

// An image holding the bitmap of the Base64 text as its only representation, or nothing when the
// bitmap cannot be made.
objc::Ref<ns::Image> vx_imageWithBase64String(std::string_view base64);
