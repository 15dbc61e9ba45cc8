#pragma once

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/View.h"

// The Metal drawing view of the image view. It can only be made where a Metal device and the
// framework's shader library exist; on Linux neither does, so making one always fails and the
// image view falls back to a plain image view.
class VXMetalImageRenderView final : public ns::View {
 public:
  using ns::View::View;
  // Nothing when Metal cannot be set up.
  static objc::Ref<VXMetalImageRenderView> makeWithFrame(ns::Rect frame);
  OBJC_OBJECT

  bool enableUpScaling() const { return enableUpScaling_; }
  void setEnableUpScaling(bool enable) { enableUpScaling_ = enable; }
  bool hasImage() const { return hasImage_; }
  bool makeTextureFullyOpaque() const { return makeTextureFullyOpaque_; }
  void setImage(const objc::Ref<ns::BitmapImageRep>& bitmap, bool makeTextureFullyOpaque);

 private:
  bool enableUpScaling_ = false;
  bool hasImage_ = false;
  bool makeTextureFullyOpaque_ = false;
};
