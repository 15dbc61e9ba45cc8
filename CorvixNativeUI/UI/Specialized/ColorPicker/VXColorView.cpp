/*
 * Turns the swatch's stored state into properties of its layer. Changes of colour, dark colour or
 * appearance go through updateColor(), which paints the fill and ends in updateBorder(), because
 * the plain border is a shade of the fill. The selection, enabling, highlighting and hover flags
 * go to updateBorder() alone. Hover comes from a tracking area that updateTrackingAreas()
 * rebuilds. Both initialisers settle the geometry first and then share commonInit().
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorView.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/ColorShading.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using V = VXColorView;

OBJC_CLASS(VXColorView, "CorvixNativeUI.VXColorView", .alloc = ::objc::allocatorOf<VXColorView>(),
           .superclass = "NSView",
           .instanceMethods = {
               {"initWithFrame:", &V::initWithFrame},
               {"initWithCoder:", &V::initWithCoder},
               {"color", &V::color},
               {"setColor:", &V::setColor},
               {"darkColor", &V::darkColor},
               {"setDarkColor:", &V::setDarkColor},
               {"enableHighlighting", &V::enableHighlighting},
               {"setEnableHighlighting:", &V::setEnableHighlighting},
               {"enableSelectionHighlighting", &V::enableSelectionHighlighting},
               {"setEnableSelectionHighlighting:", &V::setEnableSelectionHighlighting},
               {"isSelected", &V::isSelected},
               {"setIsSelected:", &V::setIsSelected},
               {"isEnabled", &V::isEnabled},
               {"setIsEnabled:", &V::setIsEnabled},
               {"updateTrackingAreas", &V::updateTrackingAreas},
               {"prepareForReuse", &V::prepareForReuse},
               {"viewDidChangeEffectiveAppearance", &V::viewDidChangeEffectiveAppearance},
               {"mouseEntered:", &V::mouseEntered},
               {"mouseExited:", &V::mouseExited},
           });

objc::Ref<V> V::make(ns::Rect frame) {
  auto view = std::make_shared<V>();
  view->initWithFrame(frame);
  return view;
}

// The frame is set before commonInit(), which reads the width for the corner radius.
void V::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonInit();
}

// A nil coder gives a nil result and leaves the view as it was.
objc::Value V::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  commonInit();
  return objc::Value(self());
}

V::~VXColorView() { removeTrackingArea(); }

// The layer is requested first: the border width is written straight to it, and the two updates
// after it do nothing useful without one.
void V::commonInit() {
  setWantsLayer(true);
  layer()->setBorderWidth(borderWidth);
  updateCornerRadius();
  updateColor();
}

// A width of 20 gives (20 + 0.5) * 0.5 = 10.25; the height is not consulted. The layer is tested
// because initWithFrame() sets the frame before commonInit() asks for one.
void V::updateCornerRadius() {
  // A square swatch becomes a circle.
  if (const auto& backing = layer()) backing->setCornerRadius((bounds().width() + 0.5) * 0.5);
}

void V::didChangeFrameSize(ns::Size) { updateCornerRadius(); }

void V::setColor(const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (!color) throw ns::Exception("NSInvalidArgumentException", "-[VXColorView setColor:]: the colour must not be nil");
  color_ = color;
  updateColor();
}

// Nil is accepted here, unlike in setColor(): baseColor() then falls back to the ordinary colour.
void V::setDarkColor(const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  darkColor_ = color;
  updateColor();
}

void V::setEnableHighlighting(bool enable) {
  NS_MAIN_THREAD_ONLY();
  enableHighlighting_ = enable;
  updateBorder();
}

void V::setEnableSelectionHighlighting(bool enable) {
  NS_MAIN_THREAD_ONLY();
  enableSelectionHighlighting_ = enable;
  updateBorder();
}

void V::setIsSelected(bool selected) {
  NS_MAIN_THREAD_ONLY();
  isSelected_ = selected;
  updateBorder();
}

// Refreshing the tracking area also reads the mouse position again while highlighting is on, so
// the hover flag may change here too.
void V::setIsEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  isEnabled_ = enabled;
  updateBorder();
  updateTrackingAreas();
}

void V::setMouseInside(bool inside) {
  isMouseInside_ = inside;
  updateBorder();
}

objc::Ref<ns::Color> V::baseColor() const {
  return darkColor_ && vx_hasDarkEffectiveAppearance(*this) ? darkColor_ : color_;
}

// The colour is handed over with the view's appearance current, so that a dynamic colour resolves
// for this view and not for whatever was drawn last.
void V::updateColor() {
  if (const auto& backing = layer())
    effectiveAppearance()->performAsCurrentDrawingAppearance([&] { backing->setBackgroundColor(baseColor()); });
  updateBorder();
}

// The first matching state wins: disabled, then selected, then hovered, then plain. A selected
// swatch without selection highlighting falls through to the hover test.
void V::updateBorder() {
  const auto& backing = layer();
  if (!backing) return;
  const bool dark = vx_hasDarkEffectiveAppearance(*this);
  const auto& contrast = dark ? ns::Color::white() : ns::Color::black();
  objc::Ref<ns::Color> border;
  if (!isEnabled_) {
    border = ns::Color::clear();
  } else if (isSelected_ && enableSelectionHighlighting_) {
    border = contrast;
  } else if (isMouseInside_ && enableHighlighting_) {
    border = contrast->withAlphaComponent(0.6);
  } else {
    const auto base = baseColor();
    objc::Ref<ns::Color> shade;
    effectiveAppearance()->performAsCurrentDrawingAppearance([&] { shade = ns::shadowWithLevel(*base, 0.35); });
    // A colour that yields no shade is used for the border unchanged.
    border = shade ? shade : base;
  }
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] { backing->setBorderColor(border); });
}

void V::removeTrackingArea() {
  if (!trackingArea_) return;
  // Qualified because the method of the same name in this class hides the one in the base class.
  ns::View::removeTrackingArea(trackingArea_);
  trackingArea_ = nullptr;
}

// The old area goes before the highlighting test, so a swatch that no longer highlights ends up
// with none.
void V::updateTrackingAreas() {
  NS_MAIN_THREAD_ONLY();
  ns::View::updateTrackingAreas();
  removeTrackingArea();
  if (!enableHighlighting_) return;
  auto area = ns::TrackingArea::make(bounds(), trackingOptions, self());
  const auto shownIn = window();
  const ns::Point mouse = shownIn ? convertPointFromView(shownIn->mouseLocationOutsideOfEventStream(), nullptr) : ns::Point{};
  // A mouse already over the swatch sends no entry event, so the flag is taken from its position.
  // Without a window the point is (0, 0).
  isMouseInside_ = bounds().contains(mouse);
  updateBorder();
  trackingArea_ = std::move(area);
  addTrackingArea(trackingArea_);
}

void V::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  // Written directly, since setIsSelected() repaints the border for both changes.
  isMouseInside_ = false;
  setIsSelected(false);
}

void V::viewDidChangeEffectiveAppearance() { updateColor(); }

void V::mouseEntered(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  setMouseInside(true);
}

void V::mouseExited(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  setMouseInside(false);
}
