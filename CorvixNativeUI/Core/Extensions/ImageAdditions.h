#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/Bundle.h"

// The shared image of the name (imageNamed:) with its template flag set, which every holder of it
// sees; nothing when no image has that name.
objc::Ref<ns::Image> vx_namedImage(std::string_view name, bool isTemplate);
// The PNG encoding of the image's best representation, its pixel size kept; nothing for an image
// that has nothing to draw.
std::optional<ns::Data> vx_pngData(const ns::Image& image);
// vx_imageWithMask followed by vx_imageWithOverlay; nothing when the masking gives nothing.
objc::Ref<ns::Image> vx_maskedImageWithOverlay(const ns::Image& image, const ns::Image& overlay, const ns::Image& mask,
                                               const std::vector<ns::Size>& sizes);
// A new image of the size, drawn at high quality; it keeps the template flag. A size that is not
// finite, negative or over the pixel budget gives the image of that size without a bitmap.
objc::Ref<ns::Image> vx_resizedImage(const ns::Image& image, ns::Size size);
// A copy with its size set; nothing for a size that is not finite or negative.
objc::Ref<ns::Image> vx_copyWithSize(const ns::Image& image, ns::Size size);
// One bitmap per size, in order: the image resized through the mask resized (black paints, white
// hides), in an image of the receiver's size with its template flag. Nothing when any size fails.
objc::Ref<ns::Image> vx_imageWithMask(const ns::Image& image, const ns::Image& mask, const std::vector<ns::Size>& sizes);
// The receiver's bitmaps, each with the overlay drawn over it; a bitmap that cannot be drawn is
// left out. Never nothing.
objc::Ref<ns::Image> vx_imageWithOverlay(const ns::Image& image, const ns::Image& overlay);
// The image drawn into a bitmap at the main screen's scale, whose size is the image's; nothing
// below a point in either direction or over the pixel budget.
objc::Ref<ns::BitmapImageRep> vx_generatedBitmapImageRepresentation(const ns::Image& image);
// Each bitmap tinted (vx_tintedImageRepresentation), else the generated bitmap; no template flag.
objc::Ref<ns::Image> vx_tintedImage(const ns::Image& image, const ns::Color& tint);
// The image drawn at the opacity over transparency; no template flag.
objc::Ref<ns::Image> vx_dimmedImage(const ns::Image& image, double alpha);
// Each colour sample s becomes 1 - s, alpha kept; nothing for an image without pixels.
objc::Ref<ns::Image> vx_invertedImage(const ns::Image& image);
// The size becomes the edge square, or, keeping the aspect ratio, the edge on the longer side. An
// edge that is not finite or negative changes nothing.
void vx_setUniformSize(ns::Image& image, double edge, bool maintainAspectRatio);
// An image holding the bitmap of the Base64 text as its only representation, or nothing when the
// bitmap cannot be made.
objc::Ref<ns::Image> vx_imageWithBase64String(std::string_view base64);
// vx_pngData as standard Base64 without line breaks.
std::optional<std::string> vx_base64EncodedPNGString(const ns::Image& image);
// The bundle's image resource of that name (a new image each time), with the template flag when
// given.
objc::Ref<ns::Image> vx_imageWithNamed(std::string_view name, const ns::Bundle& bundle,
                                       std::optional<bool> isTemplate = std::nullopt);
// An image of the size drawn on demand: the colour filling it, clipped to a rounded rectangle when
// the radius is above 0.
objc::Ref<ns::Image> vx_imageWithColor(const objc::Ref<ns::Color>& color, ns::Size size, double cornerRadius);
