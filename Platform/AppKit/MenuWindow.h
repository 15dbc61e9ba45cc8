#pragma once

#include <vector>

#include "Platform/AppKit/Window.h"

namespace ns {

class Menu;

// The window that the views of an open menu's items sit in, stacked from the top in item order.
// It is the key window while the menu is open, so the views have a window to ask for the mouse
// and to draw in; closing gives the key status back.
class MenuWindow final : public Window {
 public:
  MenuWindow() = default;
  OBJC_OBJECT

  // Nothing when no visible item of the menu has a view.
  static objc::Ref<MenuWindow> open(const Menu& menu);
  void dismiss();

  bool canBecomeKeyWindow() const override { return true; }
  bool canBecomeMainWindow() const override { return false; }

 private:
  std::vector<objc::Ref<View>> views_;
  objc::Weak<Window> previousKey_;
};

}  // namespace ns
