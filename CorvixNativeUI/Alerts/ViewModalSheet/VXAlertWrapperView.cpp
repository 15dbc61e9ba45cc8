/*
 * Builds the card in one pass: make allocates the view and runs initWithFrame, which sets corners,
 * border and shadow once and leaves the background to viewDidChangeEffectiveAppearance, the step
 * repeated on appearance changes.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertWrapperView.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXAlertWrapperView, .superclass = "NSView",
         .instanceMethods = {
             objc::unavailableArchiveInit(),
             {"initWithFrame:", &VXAlertWrapperView::initWithFrame},
         });

objc::Ref<VXAlertWrapperView> VXAlertWrapperView::make(ns::Rect frame) {
  auto view = std::make_shared<VXAlertWrapperView>();
  view->initWithFrame(frame);
  return view;
}

void VXAlertWrapperView::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  // The view needs a layer before corners and border can be set on it.
  setWantsLayer(true);
  layer()->setCornerRadius(cornerRadius);
  layer()->setBorderWidth(borderWidth);
  effectiveAppearance()->performAsCurrentDrawingAppearance(
      [&] { layer()->setBorderColor(ns::Color::system("separatorColor")); });
  const auto shadow = ns::Shadow::make();
  shadow->setShadowOffset(shadowOffset);
  shadow->setShadowBlurRadius(shadowBlurRadius);
  shadow->setShadowColor(ns::Color::system("shadowColor")->withAlphaComponent(shadowAlpha));
  setShadow(shadow);
  // Called by hand, since the background must be there before any appearance change.
  viewDidChangeEffectiveAppearance();
}

void VXAlertWrapperView::viewDidChangeEffectiveAppearance() {
  effectiveAppearance()->performAsCurrentDrawingAppearance(
      [&] { layer()->setBackgroundColor(ns::Color::system("windowBackgroundColor")); });
}
