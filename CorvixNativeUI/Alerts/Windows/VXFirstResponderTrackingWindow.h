#pragma once

#include "Platform/AppKit/Window.h"

// A window that tells its delegate (window:didChangeFirstResponder:) each time a first responder
// is made, the new one nil included.
class VXFirstResponderTrackingWindow final : public ns::Window {
 public:
  static objc::Ref<VXFirstResponderTrackingWindow> make(ns::Rect contentRect,
                                                         std::uint64_t styleMask = titled | closable | resizable);
  OBJC_OBJECT

  bool makeFirstResponder(const objc::Ref<ns::Responder>& responder) override;
};
