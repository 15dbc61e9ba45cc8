/*
 * Builds the two veils laid over a view that shows an alert, one a tinted layer and the other a
 * visual effect view. In both, make constructs the object and then runs initWithFrame, which the
 * runtime initializer also uses.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertDimmingView.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXAlertDimmingView, .superclass = "NSView",
         .instanceMethods = {objc::unavailableArchiveInit(), {"initWithFrame:", &VXAlertDimmingView::initWithFrame}});

VX_CLASS(VXAlertDimmingViewBigSur, .superclass = "NSVisualEffectView",
         .instanceMethods = {objc::unavailableArchiveInit(), {"initWithFrame:", &VXAlertDimmingViewBigSur::initWithFrame}});

objc::Ref<VXAlertDimmingView> VXAlertDimmingView::make(ns::Rect frame) {
  auto view = std::make_shared<VXAlertDimmingView>();
  view->initWithFrame(frame);
  return view;
}

void VXAlertDimmingView::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  // The layer must be there before the next call colours it.
  setWantsLayer(true);
  viewDidChangeEffectiveAppearance();
}

// System colours depend on the current drawing appearance, so the colour is looked up again under
// the view's own appearance.
void VXAlertDimmingView::viewDidChangeEffectiveAppearance() {
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    layer()->setBackgroundColor(ns::Color::system("windowBackgroundColor")->withAlphaComponent(backgroundAlpha));
  });
}

objc::Ref<VXAlertDimmingViewBigSur> VXAlertDimmingViewBigSur::make(ns::Rect frame) {
  auto view = std::make_shared<VXAlertDimmingViewBigSur>();
  view->initWithFrame(frame);
  return view;
}

void VXAlertDimmingViewBigSur::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  setBlendingMode(behindWindow);
  setMaterial(materialNumber);
}
