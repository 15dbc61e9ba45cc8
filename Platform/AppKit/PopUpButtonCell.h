#pragma once

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Menu.h"

namespace ns {

// A pop-up button's state: its menu, the selected item and whether it pulls down.
class PopUpButtonCell : public ButtonCell {
 public:
  PopUpButtonCell() { setMenu(Menu::make()); }
  static objc::Ref<PopUpButtonCell> make() { return std::make_shared<PopUpButtonCell>(); }
  OBJC_OBJECT

  const objc::Ref<Menu>& menu() const { NS_MAIN_THREAD_ONLY(); return menu_; }
  // The pop-up answers the menu's items that have no action of their own.
  void setMenu(const objc::Ref<Menu>& menu) {
    NS_MAIN_THREAD_ONLY();
    menu_ = menu;
    if (menu_) menu_->setEnablesItemsWithoutAction(true);
  }
  const objc::Ref<MenuItem>& selectedItem() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  void setSelectedItem(const objc::Ref<MenuItem>& item) { NS_MAIN_THREAD_ONLY(); selected_ = item; }
  bool pullsDown() const { NS_MAIN_THREAD_ONLY(); return pullsDown_; }
  void setPullsDown(bool pullsDown) { NS_MAIN_THREAD_ONLY(); pullsDown_ = pullsDown; }

 private:
  objc::Ref<Menu> menu_;
  objc::Ref<MenuItem> selected_;
  bool pullsDown_ = false;
};

}  // namespace ns
