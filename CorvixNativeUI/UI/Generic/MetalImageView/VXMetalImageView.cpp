/*
 * Shows an image through one child view, a Metal drawing view when one can be made and a plain
 * image view otherwise. Both initialisers end in commonInit, which makes the child, records which
 * kind it is and pins it to the edges. The members hold the child weakly, so the list of subviews
 * is what keeps it alive. In the Metal case the image is kept here and its bitmap passed on; in
 * the fallback case the image view itself holds it.
 */
#include "CorvixNativeUI/UI/Generic/MetalImageView/VXMetalImageView.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXMetalImageView, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &VXMetalImageView::initWithFrame},
             {"initWithCoder:", &VXMetalImageView::initWithCoder},
             {"image", &VXMetalImageView::image},
             {"setImage:", &VXMetalImageView::setImage},
             {"enableUpScaling", &VXMetalImageView::enableUpScaling},
             {"setEnableUpScaling:", &VXMetalImageView::setEnableUpScaling},
             {"metalIsSupported", &VXMetalImageView::metalIsSupported},
         });

objc::Ref<VXMetalImageView> VXMetalImageView::make(ns::Rect frame) {
  auto view = std::make_shared<VXMetalImageView>();
  view->initWithFrame(frame);
  return view;
}

// Made in code the view needs its drawing view as much as one read from an archive.
void VXMetalImageView::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonInit();
}

void VXMetalImageView::initWithCoder(const objc::Value&) { commonInit(); }

void VXMetalImageView::commonInit() {
  // An existing child ends the set-up, so a second initialiser call adds no second one.
  if (metalView() || imageView()) return;
  if (auto metal = VXMetalImageRenderView::makeWithFrame(bounds())) {
    metalIsSupported_ = true;
    metalView_ = metal;
    pinToEdges(metal);
  } else {
    metalIsSupported_ = false;
    auto fallback = ns::ImageView::make(bounds());
    imageView_ = fallback;
    pinToEdges(fallback);
  }
  applyUpScaling();
}

void VXMetalImageView::pinToEdges(const objc::Ref<ns::View>& view) {
  // With the autoresizing translation left on, constraints made from the child's frame would
  // compete with the four below. The child must also be a subview before those are activated,
  // because they need a common ancestor.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(view);
  for (const auto& [own, theirs] : {std::pair{leadingAnchor(), view->leadingAnchor()},
                                    std::pair{trailingAnchor(), view->trailingAnchor()},
                                    std::pair{topAnchor(), view->topAnchor()},
                                    std::pair{bottomAnchor(), view->bottomAnchor()}})
    theirs->constraintEqualToAnchor(own)->setActive(true);
}

void VXMetalImageView::destroyRenderView() {
  if (const auto metal = metalView()) metal->removeFromSuperview();
  if (const auto fallback = imageView()) fallback->removeFromSuperview();
}

// The stored choice reaches whichever drawing view there is.
void VXMetalImageView::applyUpScaling() {
  if (const auto metal = metalView()) metal->setEnableUpScaling(enableUpScaling_);
  if (const auto fallback = imageView())
    fallback->setImageScaling(enableUpScaling_ ? ns::ImageScaling::proportionallyUpOrDown
                                               : ns::ImageScaling::proportionallyDown);
}

void VXMetalImageView::setEnableUpScaling(bool enable) {
  enableUpScaling_ = enable;
  applyUpScaling();
}

objc::Ref<ns::Image> VXMetalImageView::image() const {
  if (metalIsSupported_) return internalImage_;
  const auto fallback = imageView();
  return fallback ? fallback->image() : nullptr;
}

void VXMetalImageView::setImage(const objc::Ref<ns::Image>& image) {
  if (!metalIsSupported_) {
    if (const auto fallback = imageView()) fallback->setImage(image);
    return;
  }
  internalImage_ = image;
  // Clearing a drawn image drops the Metal child. The strong reference taken here ends with this
  // statement, so the next test sees a null metalView() if nothing else holds the child.
  if (const auto metal = metalView(); metal && metal->hasImage() && !image) destroyRenderView();
  if (!metalView() && image) {
    commonInit();
    // The new attempt may have ended in the fallback, from which image() now reads, so the image
    // has to go there.
    if (!metalIsSupported_) {
      if (const auto fallback = imageView()) fallback->setImage(image);
      return;
    }
  }
  const auto metal = metalView();
  if (!metal) return;
  // Bitmaps here always carry alpha, so no texture needs to be made opaque.
  const auto representation = image ? image->bestRepresentation() : nullptr;
  metal->setImage(std::dynamic_pointer_cast<ns::BitmapImageRep>(representation), false);
}
