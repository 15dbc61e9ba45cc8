#pragma once

#include <cstdint>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/ImageCodecs.h"
#include "Platform/Base/Data.h"

// Image files written by the tests themselves: with each format's own library where Debian has an
// encoder, else by hand where the format is a plain header and rows. Nothing is copied from
// anywhere.
namespace fixtures {

// A bitmap of one colour.
objc::Ref<ns::BitmapImageRep> solidBitmap(std::int64_t width, std::int64_t height, ns::RGBAPixel colour);

// The bitmap's pixels in each format. JPEG drops alpha; GIF keeps at most 255 colours and makes
// fully transparent pixels its transparent index; BMP is 24-bit; PSD holds RGB matted against white and alpha, raw.
ns::Data jpegFile(const ns::BitmapImageRep& bitmap, bool progressive = false);
// A later frame of the same size follows the first when given.
ns::Data gifFile(const ns::BitmapImageRep& bitmap, const ns::BitmapImageRep* laterFrame = nullptr);
ns::Data bmpFile(const ns::BitmapImageRep& bitmap);
ns::Data psdFile(const ns::BitmapImageRep& bitmap);
// A one-page PDF of the size in points, filled with the colour, written by cairo.
ns::Data pdfFile(ns::Size points, ns::RGBAPixel colour);

// The same file with its header claiming another pixel size (PNG, JPEG, GIF, BMP or PSD), every
// checksum kept valid; the pixel data stays what it was.
ns::Data withClaimedSize(ns::ImageFormat format, const ns::Data& file, std::uint32_t width, std::uint32_t height);

}  // namespace fixtures
