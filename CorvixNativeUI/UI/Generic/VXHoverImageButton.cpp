/*
 * Registers a button class with the runtime and swaps the button's image as pointer events arrive.
 * The event handlers keep the hover and press flags and change the image through one helper, which
 * also asks for a redraw. Enter and exit events come from a tracking area that the button owns,
 * replaces on update and removes on destruction.
 */
#include "CorvixNativeUI/UI/Generic/VXHoverImageButton.h"

#include "Platform/AppKit/Archiving.h"

namespace {

using B = VXHoverImageButton;

std::vector<objc::MethodDef> hoverButtonMethods() {
  return {
      {"initWithFrame:", [](B& b, ns::Rect frame) { b.setFrame(frame); }},
      {"initWithCoder:", &B::initWithCoder},
      {"inactiveImage", &B::inactiveImage},
      {"setInactiveImage:", &B::setInactiveImage},
      {"activeImage", &B::activeImage},
      {"setActiveImage:", &B::setActiveImage},
      {"resetImage", &B::resetImage},
      {"prepareForReuse", &B::prepareForReuse},
      {"viewDidMoveToSuperview", &B::viewDidMoveToSuperview},
      {"setHidden:", &B::setHidden},
      {"updateTrackingAreas", &B::updateTrackingAreas},
      {"mouseEntered:", &B::mouseEntered},
      {"mouseExited:", &B::mouseExited},
      {"mouseDown:", &B::mouseDown},
      {"mouseUp:", &B::mouseUp},
  };
}

}  // namespace

VX_CLASS(VXHoverImageButton, .superclass = "NSButton", .instanceMethods = hoverButtonMethods());

B::~VXHoverImageButton() { removeTrackingArea(); }

objc::Value B::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  // An interface file gives the two images as the button's image and alternate image.
  inactiveImage_ = image();
  activeImage_ = alternateImage();
  // Its value now lives in activeImage_. AppKit buttons can show the alternate image by
  // themselves, so it is cleared to leave the choice to the handlers below.
  setAlternateImage(nullptr);
  return objc::Value(self());
}

void B::show(const objc::Ref<ns::Image>& image) {
  NS_MAIN_THREAD_ONLY();
  setImage(image);
  setNeedsDisplay(true);
}

void B::removeTrackingArea() {
  if (!trackingArea_) return;
  // The qualified name is needed because this class's own removeTrackingArea() hides the base
  // method.
  ns::View::removeTrackingArea(trackingArea_);
  trackingArea_ = nullptr;
}

void B::viewDidMoveToSuperview() {
  ns::Button::viewDidMoveToSuperview();
  show(inactiveImage_);
}

void B::setHidden(bool hidden) {
  ns::Button::setHidden(hidden);
  show(inactiveImage_);
}

void B::updateTrackingAreas() {
  NS_MAIN_THREAD_ONLY();
  // The old area goes first, or each update would add one more.
  removeTrackingArea();
  trackingArea_ = ns::TrackingArea::make(visibleRect(), trackingOptions, self());
  addTrackingArea(trackingArea_);
}

void B::mouseEntered(const objc::Ref<ns::Event>&) {
  inside_ = true;
  show(activeImage_);
}

void B::mouseExited(const objc::Ref<ns::Event>&) {
  inside_ = false;
  show(inactiveImage_);
}

void B::mouseDown(const objc::Ref<ns::Event>&) {
  // The base handler is not called: the press is only recorded, and mouseUp decides whether the
  // action goes out.
  pressed_ = true;
  show(inactiveImage_);
}

void B::mouseUp(const objc::Ref<ns::Event>&) {
  if (!inside_) {
    show(inactiveImage_);
    return;
  }
  show(activeImage_);
  if (!pressed_) return;
  // Cleared before sending, so an action that asks isPressed() gets false.
  pressed_ = false;
  sendAction(action(), target());
}
