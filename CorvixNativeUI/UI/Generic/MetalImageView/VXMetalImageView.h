#pragma once

#include "CorvixNativeUI/UI/Generic/MetalImageView/VXMetalImageRenderView.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/ImageView.h"

// Shows one image centred, scaled down to fit (and up too when asked). It would draw through
// Metal where a device exists; here it always draws with a plain image view pinned to its edges.
class VXMetalImageView final : public ns::View {
 public:
  using ns::View::View;
  static objc::Ref<VXMetalImageView> make(ns::Rect frame = {});
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);
  // The archived form keeps nothing of the view's own: it is set up as a new one.
  void initWithCoder(const objc::Value& coder);

  objc::Ref<ns::Image> image() const;
  void setImage(const objc::Ref<ns::Image>& image);
  bool enableUpScaling() const { return enableUpScaling_; }
  void setEnableUpScaling(bool enable);
  bool metalIsSupported() const { return metalIsSupported_; }
  const objc::Ref<ns::Image>& internalImage() const { return internalImage_; }
  objc::Ref<VXMetalImageRenderView> metalView() const { return metalView_.lock(); }
  objc::Ref<ns::ImageView> imageView() const { return imageView_.lock(); }

 private:
  void commonInit();
  void destroyRenderView();
  void applyUpScaling();
  void pinToEdges(const objc::Ref<ns::View>& view);

  bool enableUpScaling_ = false;
  objc::Ref<ns::Image> internalImage_;
  bool metalIsSupported_ = false;
  objc::Weak<VXMetalImageRenderView> metalView_;
  objc::Weak<ns::ImageView> imageView_;
};
