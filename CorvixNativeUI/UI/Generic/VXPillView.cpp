/*
 * Registers a view that leaves its drawing to its layer. Both initializers end in one shared setup
 * that creates the layer and gives it a shape and clear colours; later colour changes are stored
 * and passed on to the layer.
 */
#include "CorvixNativeUI/UI/Generic/VXPillView.h"

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXPillView, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &VXPillView::initWithFrame},
             {"initWithCoder:", &VXPillView::initWithCoder},
             {"backgroundColor", &VXPillView::backgroundColor},
             {"setBackgroundColor:", &VXPillView::setBackgroundColor},
             {"borderColor", &VXPillView::borderColor},
             {"setBorderColor:", &VXPillView::setBorderColor},
         });

objc::Ref<VXPillView> VXPillView::make(ns::Rect frame) {
  auto view = std::make_shared<VXPillView>();
  view->initWithFrame(frame);
  return view;
}

void VXPillView::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonInit();
}

void VXPillView::initWithCoder(const objc::Value&) { commonInit(); }

void VXPillView::commonInit() {
  setWantsLayer(true);
  const auto& backing = layer();
  // Asking for a layer must yield one at once, as the shape and colours have nowhere else to go.
  if (!backing) ns::fatal("VXPillView requires a backing CGLayer but it's nil even after setting wantsLayer = true");
  backing->setBorderColor(ns::Color::clear());
  backing->setBackgroundColor(ns::Color::clear());
  backing->setCornerRadius(cornerRadius);
  backing->setBorderWidth(borderWidth);
}

void VXPillView::setBackgroundColor(const objc::Ref<ns::Color>& color) {
  // The colour is kept as given, so after setting null the getter returns null while the layer
  // shows clear.
  backgroundColor_ = color;
  if (const auto& backing = layer()) backing->setBackgroundColor(color ? color : ns::Color::clear());
}

void VXPillView::setBorderColor(const objc::Ref<ns::Color>& color) {
  borderColor_ = color;
  if (const auto& backing = layer()) backing->setBorderColor(color ? color : ns::Color::clear());
}
