/*
 * Draws the hover plate of a tab's close button by colouring the button's own layer. A single
 * tracking area reports the pointer: entering picks a colour for the current appearance, leaving
 * makes the layer clear again. Hiding, reuse and a change of superview clear it too, since the
 * pointer may then be gone without an exit event. The area is replaced whenever
 * updateTrackingAreas is called.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarTabCloseButton.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

namespace {

using B = VXTabBarTabCloseButton;

// The initializers can be this short because the C++ constructor has already set up the layer and
// both colours; initWithFrame: only has the frame to add.
std::vector<objc::MethodDef> closeButtonMethods() {
  return {
      {"initWithFrame:", [](B& b, ns::Rect frame) { b.setFrame(frame); }},
      // Nothing is read from the archive: the button's look is its own.
      {"initWithCoder:", [](B&, const objc::Value&) {}},
      {"trackingArea", &B::trackingArea},
      {"backgroundColorForLightAppearance", &B::backgroundColorForLightAppearance},
      {"backgroundColorForDarkAppearance", &B::backgroundColorForDarkAppearance},
      {"updateTrackingAreas", &B::updateTrackingAreas},
      {"mouseEntered:", &B::mouseEntered},
      {"mouseExited:", &B::mouseExited},
      {"setHidden:", &B::setHidden},
      {"prepareForReuse", &B::prepareForReuse},
      {"viewDidMoveToSuperview", &B::viewDidMoveToSuperview},
  };
}

}  // namespace

VX_CLASS(VXTabBarTabCloseButton, .superclass = "NSButton", .instanceMethods = closeButtonMethods());

VXTabBarTabCloseButton::VXTabBarTabCloseButton(ns::Rect frame)
    : ns::Button(frame),
      lightBackground_(ns::Color::makeSRGB(0, 0, 0, 0.1)),
      darkBackground_(ns::Color::makeSRGB(1, 1, 1, 0.15)) {
  // Has to come before the next line, which uses the layer without a check: asking for a layer is
  // what creates it.
  setWantsLayer(true);
  layer()->setCornerRadius(cornerRadius);
}

// Takes the tracking area off the button before the members are destroyed.
VXTabBarTabCloseButton::~VXTabBarTabCloseButton() { destroyTrackingArea(); }

objc::Ref<VXTabBarTabCloseButton> VXTabBarTabCloseButton::make(ns::Rect frame) {
  return std::make_shared<VXTabBarTabCloseButton>(frame);
}

void VXTabBarTabCloseButton::updateTrackingAreas() {
  NS_MAIN_THREAD_ONLY();
  createTrackingArea();
}

// Removes the old area first, as areas would otherwise pile up and each would report the same
// entry. The rectangle is the visible part in the button's own coordinates.
void VXTabBarTabCloseButton::createTrackingArea() {
  destroyTrackingArea();
  trackingArea_ = ns::TrackingArea::make(visibleRect(), trackingOptions, self());
  addTrackingArea(trackingArea_);
}

// Clearing the field makes a second call harmless, for instance from the destructor when no area
// was ever made.
void VXTabBarTabCloseButton::destroyTrackingArea() {
  if (!trackingArea_) return;
  removeTrackingArea(trackingArea_);
  trackingArea_ = nullptr;
}

void VXTabBarTabCloseButton::mouseEntered(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  setCurrentBackground(true);
}

void VXTabBarTabCloseButton::mouseExited(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  resetBackground();
}

// Runs for hiding and showing alike, so a button hidden under the pointer doesn't come back with
// its plate still drawn.
void VXTabBarTabCloseButton::setHidden(bool hidden) {
  NS_MAIN_THREAD_ONLY();
  ns::Button::setHidden(hidden);
  resetBackground();
}

void VXTabBarTabCloseButton::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  resetBackground();
}

void VXTabBarTabCloseButton::viewDidMoveToSuperview() {
  NS_MAIN_THREAD_ONLY();
  ns::Button::viewDidMoveToSuperview();
  resetBackground();
}

// The colour is chosen at this moment and not updated if the appearance changes during the hover;
// the next entry picks it anew.
void VXTabBarTabCloseButton::setCurrentBackground(bool isActive) {
  if (!isActive) return resetBackground();
  if (!layer()) return;
  layer()->setBackgroundColor(vx_hasDarkEffectiveAppearance(*this) ? darkBackground_ : lightBackground_);
  setNeedsDisplay(true);
}

void VXTabBarTabCloseButton::resetBackground() {
  if (!layer()) return;
  layer()->setBackgroundColor(ns::Color::clear());
  setNeedsDisplay(true);
}
