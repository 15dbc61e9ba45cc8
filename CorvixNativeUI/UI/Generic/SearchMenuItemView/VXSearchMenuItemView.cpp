/*
 * Registers the view with the Objective-C runtime and passes its moves between windows on to a
 * weakly held delegate.
 */
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemView.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSearchMenuItemView, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &VXSearchMenuItemView::initWithFrame},
             // The interface file's form keeps nothing of the view's own.
             {"initWithCoder:", [](VXSearchMenuItemView&, const objc::Value&) {}},
             {"delegate", &VXSearchMenuItemView::delegate},
             {"setDelegate:", &VXSearchMenuItemView::setDelegate},
             {"viewDidMoveToWindow", &VXSearchMenuItemView::viewDidMoveToWindow},
         });

void VXSearchMenuItemView::viewDidMoveToWindow() {
  // AppKit also sends this when a view leaves its window, so the delegate has to check for one. A
  // freed delegate is skipped.
  if (const auto d = delegate()) d->viewDidMoveToWindow(std::static_pointer_cast<VXSearchMenuItemView>(self()));
}
