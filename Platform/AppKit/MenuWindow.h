#pragma once

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// The window an open menu shows its items' views in, stacked from the top in item order. It is
// the key window while the menu is open, so a view in it can take the keyboard.
class MenuWindow final : public Window {
 public:
  // Shows the views of the menu's visible items; nothing when no item has a view.
  static objc::Ref<MenuWindow> open(const Menu& menu);
  // Gives the views back to their items (out of any window) and closes.
  void dismiss();

  bool canBecomeKeyWindow() const override { NS_MAIN_THREAD_ONLY(); return true; }

 private:
  std::vector<objc::Ref<View>> views_;
};

}  // namespace ns
