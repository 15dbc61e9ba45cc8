#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"

namespace ns {

// Names of the system's own images.
inline constexpr const char* ImageNameFolder = "NSFolder";

// An image (NSImage): a size in points, representations and a template flag.
class Image final : public objc::Object {
 public:
  // An empty image of the size, with no representation.
  static objc::Ref<Image> make(ImageSize size);
  // The image of encoded image data, holding its bitmap; nothing when the bytes are not an image.
  static objc::Ref<Image> makeWithData(const Data& data);
  // A new copy of the system image of that name (ImageNameFolder), drawn by our own code; nothing
  // for any other name.
  static objc::Ref<Image> named(std::string_view name);

  OBJC_OBJECT

  ImageSize size() const { return size_; }
  void setSize(ImageSize size) { size_ = size; }
  bool isTemplate() const { return template_; }
  void setTemplate(bool isTemplate) { template_ = isTemplate; }
  const std::vector<objc::Ref<ImageRep>>& representations() const { return representations_; }
  void addRepresentation(objc::Ref<ImageRep> representation);

  // Draws the whole image over the whole bitmap, replacing its pixels (copy compositing).
  // False when the image has no representation with pixels.
  bool drawInBitmap(BitmapImageRep& target) const;

  // A new image of the same size, flag and representations; drawing into either leaves the other.
  objc::Ref<Image> copy() const;
  // Draws the whole source into the rectangle (in points, origin at the bottom left) with the
  // operation, its opacity scaled by the fraction. The image becomes one bitmap of its size in
  // points, one pixel a point. False, and the image unchanged, when it has no size of a pixel or
  // more, or the source has no pixels.
  bool drawImage(const Image& source, Rect destination, CompositingOperation operation, double fraction);
  // The TIFF encoding of its best representation, rendered at its size; nothing without pixels.
  std::optional<Data> tiffRepresentation() const;

 private:
  ImageSize size_;
  bool template_ = false;
  std::vector<objc::Ref<ImageRep>> representations_;
};

}  // namespace ns
