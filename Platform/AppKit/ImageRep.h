#pragma once

#include <cstdint>

#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A width and height in points, as images measure themselves. Crosses the runtime as a dictionary
// with the keys "width" and "height".
struct ImageSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// One representation of an image (NSImageRep): its size in points and its pixel dimensions.
class ImageRep : public objc::Object {
 public:
  OBJC_OBJECT

  ImageSize size() const { return size_; }
  void setSize(ImageSize size) { size_ = size; }
  virtual std::int64_t pixelsWide() const = 0;
  virtual std::int64_t pixelsHigh() const = 0;

 private:
  ImageSize size_;
};

}  // namespace ns

template <>
struct objc::Convert<ns::ImageSize> {
  static ns::ImageSize from(const Value& v);
  static Value to(ns::ImageSize size);
};
