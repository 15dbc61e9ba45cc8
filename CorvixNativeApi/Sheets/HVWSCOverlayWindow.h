#pragma once

#include "Platform/AppKit/Window.h"

class HVWindowSheetController;

// The transparent, borderless child window over one view that a sheet is attached to, so that the
// sheet covers that view only. It ignores the mouse and is never ordered front by a request to
// show it: the controller hears of the request instead.
class HVWSCOverlayWindow final : public ns::Window {
 public:
  static objc::Ref<HVWSCOverlayWindow> make(ns::Rect contentRect, const objc::Ref<HVWindowSheetController>& controller);
  OBJC_OBJECT

  objc::Ref<HVWindowSheetController> sheetController() const { return sheetController_.lock(); }
  void makeKeyAndOrderFront() override;

 private:
  objc::Weak<HVWindowSheetController> sheetController_;
};
