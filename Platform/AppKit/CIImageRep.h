#pragma once

#include "Platform/AppKit/BitmapImageRep.h"

namespace ns {

// A representation of a filtered image (NSCIImageRep). Filters here are computed when the
// representation is made, so it holds the rendered pixels.
class CIImageRep final : public ImageRep {
 public:
  static objc::Ref<CIImageRep> make(objc::Ref<const BitmapImageRep> rendering);

  OBJC_OBJECT
  std::int64_t pixelsWide() const override { return rendering_->pixelsWide(); }
  std::int64_t pixelsHigh() const override { return rendering_->pixelsHigh(); }
  const BitmapImageRep& rendering() const { return *rendering_; }

 private:
  objc::Ref<const BitmapImageRep> rendering_;
};

}  // namespace ns
