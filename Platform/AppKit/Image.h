#pragma once

#include <vector>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"

namespace ns {

// An image (NSImage): a size in points, representations and a template flag.
class Image final : public objc::Object {
 public:
  // An empty image of the size, with no representation.
  static objc::Ref<Image> make(ImageSize size);
  // The image of encoded image data, holding its bitmap; nothing when the bytes are not an image.
  static objc::Ref<Image> makeWithData(const Data& data);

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

 private:
  ImageSize size_;
  bool template_ = false;
  std::vector<objc::Ref<ImageRep>> representations_;
};

}  // namespace ns
