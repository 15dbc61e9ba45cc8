/*
 * Derives new images from existing ones by resizing, masking, overlaying, tinting, dimming or
 * inverting, and converts images to and from PNG and Base64. Most operations draw into a fresh
 * bitmap through a canvas and wrap it in a new image, leaving the source alone; vx_setUniformSize
 * and the template setters change the object they are given. Sizes pass through pixelsFor before a
 * canvas is made, which keeps bad or huge values away from allocation. Failure appears as null or
 * as an image lacking a representation, depending on the function. The registration at the top
 * exposes the functions as NSImage methods and handles nil arguments.
 */
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"

#include <cmath>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/CustomImageRep.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Sizes = std::vector<ns::Size>;

// The free functions mostly take references, so the lambdas decide what a nil argument means: nil
// for a missing mask or bundle, a substitute for a missing overlay or tint.
const objc::CategoryRegistration category{{
    .className = "NSImage",
    .instanceMethods =
        {
            // Answers the shared named image in place of the allocated receiver, as an initializer may.
            {"initWithVx_named:isTemplate:",
             [](const ns::Image&, const std::string& name, bool isTemplate) { return vx_namedImage(name, isTemplate); }},
            {"vx_pngData", [](const ns::Image& self) { return vx_pngData(self); }},
            {"vx_maskedImageWithOverlay:maskImage:imageSizes:",
             [](const ns::Image& self, const objc::Ref<ns::Image>& overlay, const objc::Ref<ns::Image>& mask,
                const Sizes& sizes) -> objc::Ref<ns::Image> {
               if (!overlay || !mask) return nullptr;
               return vx_maskedImageWithOverlay(self, *overlay, *mask, sizes);
             }},
            {"vx_resizedImage:", [](const ns::Image& self, ns::Size size) { return vx_resizedImage(self, size); }},
            {"vx_copyWithSize:", [](const ns::Image& self, ns::Size size) { return vx_copyWithSize(self, size); }},
            {"vx_imageWithMask:imageSizes:",
             [](const ns::Image& self, const objc::Ref<ns::Image>& mask, const Sizes& sizes) -> objc::Ref<ns::Image> {
               return mask ? vx_imageWithMask(self, *mask, sizes) : nullptr;
             }},
            {"vx_imageWithOverlay:",
             [](const ns::Image& self, const objc::Ref<ns::Image>& overlay) {
               // A nil overlay is replaced by an empty image of zero size rather than answered
               // with nil.
               return overlay ? vx_imageWithOverlay(self, *overlay) : vx_imageWithOverlay(self, *ns::Image::make({}));
             }},
            {"vx_generatedBitmapImageRepresentation",
             [](const ns::Image& self) { return vx_generatedBitmapImageRepresentation(self); }},
            {"vx_tintedImageWithTintColor:",
             [](const ns::Image& self, const objc::Ref<ns::Color>& tint) {
               // A nil tint counts as the clear colour.
               return vx_tintedImage(self, tint ? *tint : *ns::Color::clear());
             }},
            {"vx_dimmedImageWithAlpha:", [](const ns::Image& self, double alpha) { return vx_dimmedImage(self, alpha); }},
            {"vx_invertedImage", [](const ns::Image& self) { return vx_invertedImage(self); }},
            {"vx_setUniformSize:maintainAspectRatio:",
             [](ns::Image& self, double edge, bool keep) { vx_setUniformSize(self, edge, keep); }},
            // After alloc the initializer answers a new object, as an initializer may; sent to the class it
            // makes one in a single step (the runtime allocates by itself only for selectors beginning "init").
            {"vx_initWithBase64String:",
             [](const ns::Image&, const std::string& base64) { return vx_imageWithBase64String(base64); }},
            {"vx_base64EncodedPNGString", [](const ns::Image& self) { return vx_base64EncodedPNGString(self); }},
        },
    .classMethods =
        {
            {"vx_initWithBase64String:", [](const std::string& base64) { return vx_imageWithBase64String(base64); }},
            {"vx_imageWithNamed:bundle:",
             [](const std::string& name, const objc::Ref<ns::Bundle>& bundle) -> objc::Ref<ns::Image> {
               return bundle ? vx_imageWithNamed(name, *bundle) : nullptr;
             }},
            {"vx_imageWithNamed:bundle:isTemplate:",
             [](const std::string& name, const objc::Ref<ns::Bundle>& bundle, bool isTemplate) -> objc::Ref<ns::Image> {
               return bundle ? vx_imageWithNamed(name, *bundle, isTemplate) : nullptr;
             }},
            {"vx_imageWithColor:size:cornerRadius:",
             [](const objc::Ref<ns::Color>& color, ns::Size size, double radius) {
               // A nil colour is passed on as it is, because the drawing code tests for it and
               // then fills nothing.
               return vx_imageWithColor(color, size, radius);
             }},
        },
}};

// The whole pixels of a size at a scale, truncated; nothing for sizes that are not finite, below
// a pixel or over the bitmaps' budget. Checked as doubles, so no NaN ever becomes an integer.
std::optional<std::pair<std::int64_t, std::int64_t>> pixelsFor(ns::Size size, double scale) {
  // For example, 10.9 points at scale 2 are 21.8, so 21 pixels.
  const double width = std::trunc(size.width * scale), height = std::trunc(size.height * scale);
  if (!std::isfinite(width) || !std::isfinite(height) || !(width >= 1) || !(height >= 1)) return std::nullopt;
  // The product is taken in doubles, where two large sides cannot overflow as they could in
  // integers. Passing this test also means the casts below fit.
  if (width * height > static_cast<double>(ns::BitmapImageRep::maximumPixels)) return std::nullopt;
  return std::pair{static_cast<std::int64_t>(width), static_cast<std::int64_t>(height)};
}

// Zero is accepted here, unlike in pixelsFor, because a point size may be empty while a bitmap may
// not.
bool isUsableSize(ns::Size size) {
  return std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 && size.height >= 0;
}

// The image drawn into a new bitmap of the size, a pixel a point, with the operation at the opacity.
objc::Ref<ns::BitmapImageRep> rendered(const ns::Image& image, ns::Size size, ns::CompositingOperation operation,
                                       double fraction) {
  const auto pixels = pixelsFor(size, 1);
  if (!pixels) return nullptr;
  const auto canvas = ns::CairoCanvas::make(pixels->first, pixels->second, size);
  if (!canvas) return nullptr;
  // The outcome of the drawing is not passed on: an image with nothing to draw still yields a
  // bitmap. Callers that care must test the image itself, as vx_imageWithMask does with its mask.
  image.draw(*canvas, {0, 0, size.width, size.height}, operation, fraction);
  return canvas->bitmap();
}

// The pixels the image draws from: its best bitmap, else its drawing rendered at its size.
objc::Ref<const ns::BitmapImageRep> pixelsOf(const ns::Image& image) {
  const auto best = image.bestRepresentation();
  if (!best) return nullptr;
  // This is the image's own representation, not a copy, so callers must only read from it.
  if (auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(best)) return bitmap;
  // A filtered representation is copied from its rendering at its own pixel size, which avoids a
  // resampling through the image's point size.
  if (const auto filtered = std::dynamic_pointer_cast<ns::CIImageRep>(best)) {
    auto copy = ns::BitmapImageRep::make(filtered->pixelsWide(), filtered->pixelsHigh());
    if (!copy) return nullptr;
    copy->composite(filtered->rendering(), 0, 0, ns::CompositingOperation::copy, 1);
    copy->setSize(filtered->size());
    return copy;
  }
  // Other kinds, such as drawing callbacks, have no pixels of their own and are drawn at one pixel
  // a point.
  return rendered(image, image.size(), ns::CompositingOperation::copy, 1);
}

}  // namespace

objc::Ref<ns::Image> vx_namedImage(std::string_view name, bool isTemplate) {
  auto image = ns::Image::imageNamed(name);
  // The flag is set on the shared object, so the latest call decides it for all holders.
  if (image) image->setTemplate(isTemplate);
  return image;
}

std::optional<ns::Data> vx_pngData(const ns::Image& image) {
  const auto pixels = pixelsOf(image);
  if (!pixels) return std::nullopt;
  return pixels->pngData();
}

objc::Ref<ns::Image> vx_maskedImageWithOverlay(const ns::Image& image, const ns::Image& overlay, const ns::Image& mask,
                                               const std::vector<ns::Size>& sizes) {
  // Masking goes first, so the overlay is laid on top whole and is not cut by the mask.
  const auto masked = vx_imageWithMask(image, mask, sizes);
  return masked ? vx_imageWithOverlay(*masked, overlay) : nullptr;
}

objc::Ref<ns::Image> vx_resizedImage(const ns::Image& image, ns::Size size) {
  auto resized = ns::Image::make(size);
  resized->setTemplate(image.isTemplate());
  // When the size cannot be rendered there is no bitmap to add, and the representations stay
  // empty. vx_imageWithMask depends on that to detect the failure.
  resized->addRepresentation(rendered(image, size, ns::CompositingOperation::copy, 1));
  return resized;
}

objc::Ref<ns::Image> vx_copyWithSize(const ns::Image& image, ns::Size size) {
  if (!isUsableSize(size)) return nullptr;
  auto copy = image.copy();
  // Only the point size changes; nothing is redrawn at the new size.
  copy->setSize(size);
  return copy;
}

objc::Ref<ns::Image> vx_imageWithMask(const ns::Image& image, const ns::Image& mask, const std::vector<ns::Size>& sizes) {
  auto result = ns::Image::make(image.size());
  result->setTemplate(image.isTemplate());
  // One failing size abandons the whole result, while an empty list gives an image without
  // representations, not null.
  for (const auto& size : sizes) {
    const auto maskPixels = rendered(mask, size, ns::CompositingOperation::copy, 1);
    // A mask without representations would still render as a blank bitmap, so it has to be tested
    // separately.
    if (!maskPixels || !mask.bestRepresentation()) return nullptr;
    const auto resized = vx_resizedImage(image, size);
    if (resized->representations().empty()) return nullptr;
    // The cast holds because vx_resizedImage adds nothing but the bitmap made by rendered.
    const auto& imagePixels = static_cast<const ns::BitmapImageRep&>(*resized->representations().front());
    // The canvas takes its pixel counts from the resized image, so image, mask and canvas all
    // share the same truncated dimensions for this size.
    const auto canvas = ns::CairoCanvas::make(imagePixels.pixelsWide(), imagePixels.pixelsHigh(), size);
    if (!canvas) return nullptr;
    canvas->drawBitmapMasked(imagePixels, *maskPixels);
    result->addRepresentation(canvas->bitmap());
  }
  return result;
}

objc::Ref<ns::Image> vx_imageWithOverlay(const ns::Image& image, const ns::Image& overlay) {
  auto result = ns::Image::make(image.size());
  for (const auto& rep : image.representations()) {
    // Representations that are not bitmaps are skipped, so an image made only of those comes back
    // empty.
    const auto* bitmap = dynamic_cast<const ns::BitmapImageRep*>(rep.get());
    if (!bitmap) continue;
    const ns::Size points = rep->size();
    // Pixels are counted from the point size, not from the bitmap: one of 32 pixels shown at 16
    // points comes out 16 pixels wide.
    const auto pixels = pixelsFor(points, 1);
    if (!pixels) continue;
    // The canvas is given the truncated size so that a point is exactly one pixel. With a width of
    // 10.9 it is 10 wide, and the last 0.9 of the drawing falls outside.
    const ns::Size drawn{static_cast<double>(pixels->first), static_cast<double>(pixels->second)};
    const auto canvas = ns::CairoCanvas::make(pixels->first, pixels->second, drawn);
    if (!canvas) continue;
    const ns::Rect whole{0, 0, points.width, points.height};
    canvas->drawBitmap(*bitmap, whole, ns::CompositingOperation::copy, 1);
    // When the overlay reports that it drew nothing, the bitmap is dropped rather than added
    // without its overlay.
    if (!overlay.draw(*canvas, whole, ns::CompositingOperation::sourceOver, 1)) continue;
    result->addRepresentation(canvas->bitmap());
  }
  result->setTemplate(image.isTemplate());
  return result;
}

objc::Ref<ns::BitmapImageRep> vx_generatedBitmapImageRepresentation(const ns::Image& image) {
  const ns::Size size = image.size();
  // Tested in points because at scale 2 half a point would pass pixelsFor as one pixel. The
  // negated comparisons also catch NaN.
  if (!(size.width >= 1) || !(size.height >= 1)) return nullptr;
  const auto screen = ns::Screen::mainScreen();
  // The result depends on the main screen at the time of the call: 16 points give 32 pixels at
  // scale 2, and 16 when there is no screen.
  const auto pixels = pixelsFor(size, screen ? screen->backingScaleFactor() : 1);
  if (!pixels) return nullptr;
  const auto canvas = ns::CairoCanvas::make(pixels->first, pixels->second, size);
  if (!canvas) return nullptr;
  image.draw(*canvas, {0, 0, size.width, size.height}, ns::CompositingOperation::copy, 1);
  return canvas->bitmap();
}

objc::Ref<ns::Image> vx_tintedImage(const ns::Image& image, const ns::Color& tint) {
  auto result = ns::Image::make(image.size());
  for (const auto& rep : image.representations())
    if (const auto* bitmap = dynamic_cast<const ns::BitmapImageRep*>(rep.get()))
      result->addRepresentation(vx_tintedImageRepresentation(*bitmap, tint));
  // Reached with nothing added, for instance when the image only draws on demand; it is then drawn
  // once at screen scale and that bitmap is tinted.
  if (result->representations().empty())
    if (const auto generated = vx_generatedBitmapImageRepresentation(image))
      result->addRepresentation(vx_tintedImageRepresentation(*generated, tint));
  return result;
}

objc::Ref<ns::Image> vx_dimmedImage(const ns::Image& image, double alpha) {
  auto result = ns::Image::make(image.size());
  // Drawn at one pixel a point, so a denser bitmap loses its extra pixels here.
  result->addRepresentation(rendered(image, image.size(), ns::CompositingOperation::sourceOver, alpha));
  return result;
}

objc::Ref<ns::Image> vx_invertedImage(const ns::Image& image) {
  const auto source = pixelsOf(image);
  if (!source) return nullptr;
  // A new bitmap is needed because pixelsOf may return the image's own representation, which must
  // not be altered.
  auto inverted = ns::BitmapImageRep::make(source->pixelsWide(), source->pixelsHigh());
  if (!inverted) return nullptr;
  const std::uint8_t* from = source->bitmapData();
  std::uint8_t* to = inverted->bitmapData();
  // Both buffers are walked with one index as packed four-byte pixels with alpha last. A colour
  // byte of 200 becomes 55.
  for (std::int64_t i = 0; i < source->pixelsWide() * source->pixelsHigh() * 4; i += 4) {
    for (int c = 0; c < 3; ++c) to[i + c] = static_cast<std::uint8_t>(255 - from[i + c]);
    to[i + 3] = from[i + 3];
  }
  // The point size comes from the image, so a bitmap with two pixels a point keeps its density.
  inverted->setSize(image.size());
  auto result = ns::Image::make(image.size());
  result->addRepresentation(std::move(inverted));
  return result;
}

void vx_setUniformSize(ns::Image& image, double edge, bool maintainAspectRatio) {
  if (!std::isfinite(edge) || edge < 0) return;
  const ns::Size size = image.size();
  // A 0 x 0 image counts as square rather than dividing 0 by 0.
  if (!maintainAspectRatio || size.width == size.height) {
    image.setSize({edge, edge});
  } else if (size.width > size.height) {
    // A 200 x 100 image with edge 50 becomes 50 x 25. The divisor is the longer side.
    image.setSize({edge, edge * size.height / size.width});
  } else {
    // The mirror case: 100 x 200 with edge 50 becomes 25 x 50.
    image.setSize({edge * size.width / size.height, edge});
  }
}

objc::Ref<ns::Image> vx_imageWithBase64String(std::string_view base64) {
  auto bitmap = vx_bitmapImageRepWithBase64String(base64);
  if (!bitmap) return nullptr;
  // The size must be read before the bitmap is moved into the image, because the move leaves the
  // pointer empty.
  auto image = ns::Image::make(bitmap->size());
  image->addRepresentation(std::move(bitmap));
  return image;
}

std::optional<std::string> vx_base64EncodedPNGString(const ns::Image& image) {
  const auto png = vx_pngData(image);
  // A missing PNG gives no value, which callers can tell apart from an empty string.
  if (!png) return std::nullopt;
  return ns::base64Encode(*png);
}

objc::Ref<ns::Image> vx_imageWithNamed(std::string_view name, const ns::Bundle& bundle, std::optional<bool> isTemplate) {
  auto image = ns::Image::forResource(bundle, name);
  // Three cases: true and false both overwrite the flag, and no value leaves it as it was loaded.
  if (image && isTemplate) image->setTemplate(*isTemplate);
  return image;
}

objc::Ref<ns::Image> vx_imageWithColor(const objc::Ref<ns::Color>& color, ns::Size size, double cornerRadius) {
  auto image = ns::Image::make(size);
  // The callback runs whenever the image is drawn, after this function has returned, so it
  // captures the colour and radius by value.
  image->addRepresentation(ns::CustomImageRep::make(size, false, [color, cornerRadius](ns::CairoCanvas& canvas, ns::Rect rect) {
    // The clip has to be set before the fill, since it only limits drawing that follows it.
    if (cornerRadius > 0) canvas.clipToRoundedRect(rect, cornerRadius);
    if (color) canvas.fill(rect, *color, ns::CompositingOperation::sourceOver);
    // Drawing counts as successful even without a colour, which leaves the area untouched.
    return true;
  }));
  return image;
}
