#pragma once

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Menu.h"

namespace ns {

// A pop-up button's state: its menu, the selected item and whether it pulls down.
class PopUpButtonCell : public ButtonCell {
 public:
  PopUpButtonCell() : menu_(Menu::make()) {}
  static objc::Ref<PopUpButtonCell> make() { return std::make_shared<PopUpButtonCell>(); }
  OBJC_OBJECT

  const objc::Ref<Menu>& menu() const { return menu_; }
  void setMenu(const objc::Ref<Menu>& menu) { menu_ = menu; }
  const objc::Ref<MenuItem>& selectedItem() const { return selected_; }
  void setSelectedItem(const objc::Ref<MenuItem>& item) { selected_ = item; }
  bool pullsDown() const { return pullsDown_; }
  void setPullsDown(bool pullsDown) { pullsDown_ = pullsDown; }

 private:
  objc::Ref<Menu> menu_;
  objc::Ref<MenuItem> selected_;
  bool pullsDown_ = false;
};

}  // namespace ns
