/*
 * Converts an image into entries of base64 text plus an edge length, and such entries back into
 * one image. On the way out, preparedImage picks or resamples bitmaps for the edges 16, 32, 48, 64
 * and 96, and make encodes each of them; on the way back, every usable entry becomes one
 * representation. The image work of the public conversions runs inside vx_syncOnMain, and their
 * results are read from captured locals afterwards, so they rely on the block having finished.
 * isConformingImage is a separate check that the conversions do not call.
 */
#include "CorvixNativeUI/Images/VXCorvaneCustomImage.h"

#include <utility>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "Platform/AppKit/PDFImageRep.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Bitmaps = std::vector<objc::Ref<ns::BitmapImageRep>>;

// An exact width wins at once, otherwise the narrowest wider bitmap; among equal widths the first
// is kept. With widths 20, 40 and 128, a target of 32 gives 40 and a target of 96 gives 128.
// Nullptr when all are narrower.
objc::Ref<ns::BitmapImageRep> smallestAtLeast(const Bitmaps& bitmaps, std::int64_t target) {
  objc::Ref<ns::BitmapImageRep> best;
  for (const auto& bitmap : bitmaps) {
    if (bitmap->pixelsWide() == target) return bitmap;
    if (bitmap->pixelsWide() > target && (!best || bitmap->pixelsWide() < best->pixelsWide())) best = bitmap;
  }
  return best;
}

// The mirror case: the widest bitmap that does not exceed the target. Widths 8 and 12 with a
// target of 16 give 12.
objc::Ref<ns::BitmapImageRep> largestAtMost(const Bitmaps& bitmaps, std::int64_t target) {
  objc::Ref<ns::BitmapImageRep> best;
  for (const auto& bitmap : bitmaps) {
    if (bitmap->pixelsWide() == target) return bitmap;
    if (bitmap->pixelsWide() < target && (!best || bitmap->pixelsWide() > best->pixelsWide())) best = bitmap;
  }
  return best;
}

// The bitmap itself when it has the size, else its pixels resampled to it.
objc::Ref<ns::BitmapImageRep> sized(const objc::Ref<ns::BitmapImageRep>& bitmap, std::int64_t edge) {
  // Passes a missing candidate through, so callers can chain the search and the resize without a
  // check between them. Only the width is compared.
  if (!bitmap) return nullptr;
  if (bitmap->pixelsWide() == edge) return bitmap;
  // The resizing helper takes encoded image bytes, so the bitmap goes through TIFF first. If that
  // encoding fails, this size is left out.
  const auto tiff = bitmap->tiffData();
  if (!tiff) return nullptr;
  return vx_resizedImageRepresentation(*tiff, {double(edge), double(edge)});
}

// Builds a new image with at most one bitmap per edge. Edges from 32 up are filled only from
// bitmaps at least that wide, so small art is not enlarged for them: a single 40-pixel bitmap
// gives 16 and 32, a 128-pixel one gives all five. Nullptr means there is nothing to encode.
objc::Ref<ns::Image> preparedImage(const ns::Image& image, bool createBitmapRepresentationIfNonExists) {
  const auto copied = image.copy();
  if (!copied) return nullptr;
  Bitmaps bitmaps;
  for (const auto& representation : image.representations())
    if (auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(representation)) bitmaps.push_back(bitmap);
  const auto of96 = sized(smallestAtLeast(bitmaps, 96), 96);
  const auto of64 = sized(smallestAtLeast(bitmaps, 64), 64);
  const auto of48 = sized(smallestAtLeast(bitmaps, 48), 48);
  const auto of32 = sized(smallestAtLeast(bitmaps, 32), 32);
  auto for16 = smallestAtLeast(bitmaps, 16);
  // Edge 16 is the exception where scaling up is accepted, so an image whose only bitmap is 12
  // pixels wide still gives one entry.
  if (!for16) for16 = largestAtMost(bitmaps, 16);
  const auto of16 = sized(for16, 16);

  // The copy without its representations, then the chosen bitmaps, smallest first.
  auto prepared = ns::Image::make(copied->size());
  prepared->setTemplate(copied->isTemplate());
  const std::pair<objc::Ref<ns::BitmapImageRep>, double> chosen[] = {
      {of16, 16}, {of32, 32}, {of48, 48}, {of64, 64}, {of96, 96}};
  for (const auto& [bitmap, edge] : chosen) {
    if (!bitmap) continue;
    prepared->addRepresentation(bitmap);
    // Each added bitmap overwrites the image size, so the ascending order leaves it at the largest
    // edge present: 16 and 32 end at 32 by 32.
    prepared->setSize({edge, edge});
  }
  if (!prepared->representations().empty()) return prepared;
  // An image with nothing in it has nothing to draw either.
  if (!createBitmapRepresentationIfNonExists || image.representations().empty()) return nullptr;
  // Reached when no bitmap could be used, for example for an image holding only a PDF. The resize
  // works on a fresh copy so that the caller's image keeps its size, and the result is one bitmap
  // drawn for edge 16.
  const auto drawn = image.copy();
  // Here the prepared image is still empty, which gives customImagesWithImage no entries, just as
  // nullptr does.
  if (!drawn) return prepared;
  vx_setUniformSize(*drawn, VXCorvaneCustomImage::Sizes::_16.width, true);
  const auto generated = vx_generatedBitmapImageRepresentation(*drawn);
  if (!generated) return nullptr;
  prepared->addRepresentation(generated);
  prepared->setSize(drawn->size());
  return prepared;
}

// Called once for each entry that cannot be used; without a logger the entry is dropped silently.
void warnUndecodable(const std::shared_ptr<VXLogger>& logger) {
  if (logger)
    logger->log("Decoding custom image failed.", VXLogLevel::warning, VXLogCategory::resource(),
                "Failed to create NSBitmapImageRep from image data");
}

}  // namespace

// Lets nil arrive where the C++ functions take plain values: nil data is stored as an empty
// string, and a nil list is treated as an empty one.
VX_CLASS(VXCorvaneCustomImage,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithData:size:",
              [](VXCorvaneCustomImage& self, const std::optional<std::string>& data, std::int64_t size) {
                self.initWithData(data.value_or(""), size);
              }},
             {"data", &VXCorvaneCustomImage::data},
             {"size", &VXCorvaneCustomImage::size},
         },
         .classMethods = {
             {"isConformingImage:", &VXCorvaneCustomImage::isConformingImage},
             {"customImagesWithImage:",
              [](const objc::Ref<ns::Image>& image) { return VXCorvaneCustomImage::customImagesWithImage(image); }},
             {"customImagesWithImage:createBitmapRepresentationIfNonExists:",
              [](const objc::Ref<ns::Image>& image, bool create) {
                return VXCorvaneCustomImage::customImagesWithImage(image, create);
              }},
             {"nsImageFromCustomImages:logger:",
              [](const std::optional<std::vector<objc::Value>>& entries, const std::shared_ptr<VXLogger>& logger) {
                return VXCorvaneCustomImage::nsImageFromCustomImages(entries.value_or(std::vector<objc::Value>{}), logger);
              }},
         });

objc::Ref<VXCorvaneCustomImage> VXCorvaneCustomImage::make(std::string data, std::int64_t size) {
  auto entry = std::make_shared<VXCorvaneCustomImage>();
  entry->initWithData(std::move(data), size);
  return entry;
}

// Prefers PNG and falls back to TIFF. Returns nullptr when neither encoding works or the text is
// empty, so an entry made here has data. The pixel width is recorded as the size, whatever the
// height.
objc::Ref<VXCorvaneCustomImage> VXCorvaneCustomImage::make(const ns::BitmapImageRep& bitmap) {
  auto encoded = bitmap.pngData();
  if (!encoded) encoded = bitmap.tiffData();
  if (!encoded) return nullptr;
  auto text = ns::base64Encode(*encoded);
  if (text.empty()) return nullptr;
  return make(std::move(text), bitmap.pixelsWide());
}

// Stores the values unchecked; an empty text or a size of 0 or less is dealt with when the entry
// is decoded.
void VXCorvaneCustomImage::initWithData(std::string data, std::int64_t size) {
  data_ = std::move(data);
  size_ = size;
}

// True if every representation has equal pixel width and height and at least one is a square PDF
// or a bitmap 16 or more pixels wide. Bitmaps of 16x16 and 32x32 pass, adding one of 32x20 fails
// the whole image, and a lone 8x8 is too small.
bool VXCorvaneCustomImage::isConformingImage(const objc::Ref<ns::Image>& image) {
  bool conforming = false;
  vx_syncOnMain([&] {
    if (!image) return;
    bool squarePDF = false, largeBitmap = false;
    for (const auto& representation : image->representations()) {
      // Returning from the block leaves conforming at false, so one representation that is not
      // square outweighs any good ones, in whatever order they come.
      if (representation->pixelsWide() != representation->pixelsHigh()) return;
      if (const auto pdf = std::dynamic_pointer_cast<ns::PDFImageRep>(representation)) {
        // A PDF has to be square by its own bounds as well as by the pixel counts compared above.
        if (pdf->bounds().width() != pdf->bounds().height()) return;
        squarePDF = true;
      } else if (std::dynamic_pointer_cast<ns::BitmapImageRep>(representation) &&
                 representation->pixelsWide() >= static_cast<std::int64_t>(Sizes::_16.width)) {
        largeBitmap = true;
      }
    }
    conforming = squarePDF || largeBitmap;
  });
  return conforming;
}

// Entries come smallest first, in the order preparedImage added the bitmaps. One that cannot be
// encoded is left out without affecting the rest; a null image gives an empty list.
std::vector<objc::Ref<VXCorvaneCustomImage>> VXCorvaneCustomImage::customImagesWithImage(
    const objc::Ref<ns::Image>& image, bool createBitmapRepresentationIfNonExists) {
  std::vector<objc::Ref<VXCorvaneCustomImage>> entries;
  vx_syncOnMain([&] {
    if (!image) return;
    const auto prepared = preparedImage(*image, createBitmapRepresentationIfNonExists);
    if (!prepared) return;
    for (const auto& representation : prepared->representations())
      if (const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(representation))
        if (auto entry = make(*bitmap)) entries.push_back(std::move(entry));
  });
  return entries;
}

objc::Ref<ns::Image> VXCorvaneCustomImage::nsImageFromCustomImages(const std::vector<objc::Value>& entries,
                                                                   const std::shared_ptr<VXLogger>& logger) {
  objc::Ref<ns::Image> image;
  vx_syncOnMain([&] {
    // Created before the loop, so even an empty list, or one where no entry can be decoded, gives
    // an image, only without representations.
    image = ns::Image::make();
    for (const auto& value : entries) {
      const objc::Id* object = value.object();
      // The list can hold any kind of object, so each is checked by type. Something else, or no
      // object at all, leaves entry null and ends in the warning below.
      const auto entry = object ? std::dynamic_pointer_cast<VXCorvaneCustomImage>(*object) : nullptr;
      // Empty data counts as an entry with no picture and is skipped without a warning, unlike
      // data that fails to decode.
      if (entry && entry->data().empty()) continue;
      // A stored size of nothing would give a representation of no size: the entry is not trusted.
      const auto bitmap = entry && entry->size() > 0 ? vx_bitmapImageRepWithBase64String(entry->data()) : nullptr;
      if (!bitmap) {
        warnUndecodable(logger);
        continue;
      }
      const double edge = static_cast<double>(entry->size());
      // The representation takes the recorded edge as its width and height, whatever size the
      // decoded data suggests.
      bitmap->setSize({edge, edge});
      image->addRepresentation(bitmap);
    }
  });
  return image;
}
