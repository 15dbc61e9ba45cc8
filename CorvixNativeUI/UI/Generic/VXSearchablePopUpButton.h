#pragma once

#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewController.h"
#include "Platform/AppKit/PopUpButton.h"

// A pop-up button whose menu begins with a search field: while text is typed, the menu shows only
// the items whose titles contain it.
class VXSearchablePopUpButton final : public ns::PopUpButton, public VXSearchMenuItemViewControllerDelegate {
 public:
  using ns::PopUpButton::PopUpButton;
  static objc::Ref<VXSearchablePopUpButton> make(ns::Rect frame = {}, bool pullsDown = false);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);
  void initWithFrame(ns::Rect frame, bool pullsDown);
  // The archived form keeps nothing of the button's own: it is set up as a new one.
  void initWithCoder(const objc::Value& coder);

  const objc::Ref<ns::MenuItem>& existingSearchMenuItem() const { return searchItem_; }
  const objc::Ref<VXSearchMenuItemViewController>& existingSearchMenuItemViewController() const { return controller_; }

  // Removes every item but the search item, from the last one down; nothing without a menu.
  void removeAllItems();

  void searchMenuItemViewControllerDidChangeSearchText(const objc::Ref<VXSearchMenuItemViewController>& controller,
                                                       const std::string& text) override;

 private:
  void initSearchItem();

  objc::Ref<ns::MenuItem> searchItem_;
  objc::Ref<VXSearchMenuItemViewController> controller_;
};
