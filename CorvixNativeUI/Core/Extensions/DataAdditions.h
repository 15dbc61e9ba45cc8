#pragma once

#include <string>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"
#include "Platform/Foundation/URL.h"

// Appends the bytes to the file at the file URL, creating the file when absent. An existing file
// is never truncated or replaced; a failure to open or write comes back as the platform's file
// error and leaves the file as it was.
ns::Result<void> vx_append(const ns::Data& data, const ns::URL& url);

// Digests as lower-case hexadecimal text (SHA-1: 40 digits, MD5: 32) or as the 16 MD5 bytes.
std::string vx_sha1(const ns::Data& data);
ns::Data vx_md5(const ns::Data& data);
std::string vx_md5String(const ns::Data& data);

// The encoded image redrawn into a new bitmap whose pixel size is the requested size in points
// truncated toward zero, and whose size in points is the requested size. Nothing when the bytes
// are no image or the pixel size is empty, not finite or too large.
objc::Ref<ns::BitmapImageRep> vx_resizedImageRepresentation(const ns::Data& data, ns::Size size);

// The encoded image in shades of grey (luminance scaled by 0.75) multiplied by the tint colour,
// as a filtered-image representation of the image's size; nothing when the bytes are no image.
objc::Ref<ns::ImageRep> vx_tintedImageRepresentation(const ns::Data& data, const ns::Color& tintColor);
