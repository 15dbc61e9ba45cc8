/*
 * Adds a report to the base window's makeFirstResponder: the base class decides first, and only a
 * change it accepts is passed on to the delegate.
 */
#include "CorvixNativeUI/Alerts/Windows/VXFirstResponderTrackingWindow.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

VX_CLASS(VXFirstResponderTrackingWindow, .superclass = "NSWindow");

objc::Ref<VXFirstResponderTrackingWindow> VXFirstResponderTrackingWindow::make(ns::Rect contentRect,
                                                                               std::uint64_t styleMask) {
  auto window = std::make_shared<VXFirstResponderTrackingWindow>();
  window->initWithContentRect(contentRect, styleMask);
  return window;
}

bool VXFirstResponderTrackingWindow::makeFirstResponder(const objc::Ref<ns::Responder>& responder) {
  NS_MAIN_THREAD_ONLY();
  static const objc::Selector didChange("window:didChangeFirstResponder:");
  // A refused change ends here, so the delegate never hears of it. After a success it gets the
  // window and the new responder, or a nil value when there is none.
  if (!Window::makeFirstResponder(responder)) return false;
  // A delegate without the message is skipped rather than sent an unknown selector.
  if (const auto delegate = this->delegate(); delegate && objc::respondsToSelector(objc::Value(delegate), didChange))
    objc::send(objc::Value(delegate), didChange, self(), responder ? objc::Value(responder) : objc::Value());
  return true;
}
