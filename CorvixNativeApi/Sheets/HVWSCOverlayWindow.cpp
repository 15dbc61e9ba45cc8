/*
 * Builds the overlay with the base window's initializer, then sets its look and its link to the
 * controller. Later requests to show it are passed to that controller.
 */
#include "CorvixNativeApi/Sheets/HVWSCOverlayWindow.h"

#include "CorvixNativeApi/Sheets/HVWindowSheetController.h"
#include "Platform/AppKit/Color.h"

VX_CLASS(HVWSCOverlayWindow, .superclass = "NSWindow",
         .instanceMethods = {{"sheetController", &HVWSCOverlayWindow::sheetController}});

objc::Ref<HVWSCOverlayWindow> HVWSCOverlayWindow::make(ns::Rect contentRect,
                                                       const objc::Ref<HVWindowSheetController>& controller) {
  auto overlay = std::make_shared<HVWSCOverlayWindow>();
  overlay->initWithContentRect(contentRect, borderless);
  overlay->sheetController_ = controller;
  // A clear background lets the view beneath show through only if the window is not opaque.
  overlay->setOpaque(false);
  overlay->setHasShadow(false);
  overlay->setBackgroundColor(ns::Color::clear());
  overlay->setIgnoresMouseEvents(true);
  overlay->setCollectionBehavior(transient);
  return overlay;
}

void HVWSCOverlayWindow::makeKeyAndOrderFront() {
  NS_MAIN_THREAD_ONLY();
  // The controller is held weakly; once it is gone, the request is dropped and the window stays
  // where it is.
  if (const auto controller = sheetController())
    controller->systemRequestsVisibilityForWindow(std::static_pointer_cast<HVWSCOverlayWindow>(self()));
}
