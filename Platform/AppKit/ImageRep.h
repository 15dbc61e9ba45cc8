#pragma once

#include <cstdint>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// One representation of an image (NSImageRep): its size in points and its pixel dimensions.
class ImageRep : public objc::Object {
 public:
  OBJC_OBJECT

  Size size() const { return size_; }
  void setSize(Size size) { size_ = size; }
  virtual std::int64_t pixelsWide() const = 0;
  virtual std::int64_t pixelsHigh() const = 0;

 private:
  Size size_;
};

}  // namespace ns
