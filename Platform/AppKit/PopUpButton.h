#pragma once

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButtonCell.h"

namespace ns {

// A button that opens a menu and shows its selected item (NSPopUpButton). The state lives in its
// NSPopUpButtonCell; the title follows the selection.
class PopUpButton : public Button {
 public:
  explicit PopUpButton(Rect frame = {}, bool pullsDown = false);
  static objc::Ref<PopUpButton> make(Rect frame = {}, bool pullsDown = false) {
    return std::make_shared<PopUpButton>(frame, pullsDown);
  }
  OBJC_OBJECT

  objc::Ref<PopUpButtonCell> popUpCell() const { NS_MAIN_THREAD_ONLY(); return std::static_pointer_cast<PopUpButtonCell>(cell()); }
  void setCell(objc::Ref<Cell> cell) override;

  // Nothing selected until an item is added; then the first.
  const objc::Ref<Menu>& menu() const { NS_MAIN_THREAD_ONLY(); return popUpCell()->menu(); }
  void setMenu(const objc::Ref<Menu>& menu);
  bool pullsDown() const { NS_MAIN_THREAD_ONLY(); return popUpCell()->pullsDown(); }
  void setPullsDown(bool pullsDown) { NS_MAIN_THREAD_ONLY(); popUpCell()->setPullsDown(pullsDown); }
  bool autoenablesItems() const { NS_MAIN_THREAD_ONLY(); return menu()->autoenablesItems(); }
  void setAutoenablesItems(bool autoenables) { NS_MAIN_THREAD_ONLY(); menu()->setAutoenablesItems(autoenables); }

  void addItemWithTitle(std::string title);
  void addItemsWithTitles(const std::vector<std::string>& titles);
  void insertItemWithTitle(std::string title, std::int64_t index);
  void removeItemWithTitle(const std::string& title);
  void removeItemAtIndex(std::int64_t index);
  void removeAllItems();
  std::vector<objc::Ref<MenuItem>> itemArray() const { NS_MAIN_THREAD_ONLY(); return menu()->items(); }
  std::int64_t numberOfItems() const { NS_MAIN_THREAD_ONLY(); return menu()->numberOfItems(); }
  std::vector<std::string> itemTitles() const;

  // -1 or an index past the items, and a nil item, deselect; an item of another menu is ignored.
  void selectItemAtIndex(std::int64_t index);
  void selectItem(const objc::Ref<MenuItem>& item);
  bool selectItemWithTag(std::int64_t tag);
  void selectItemWithTitle(const std::string& title);
  objc::Ref<MenuItem> selectedItem() const;
  std::int64_t indexOfSelectedItem() const;
  // Wide enough for the widest item and the arrows; the control size's height.
  Size fittingSize() const override;
  std::string titleOfSelectedItem() const;
  void synchronizeTitleAndSelectedItem();

  // A click opens the menu at the selected item; choosing an item selects it, sends the item's
  // action when it has one, then the pop-up's own.
  void performClick() override;

 private:
  void adoptFirstItemIfNoneSelected();
};

}  // namespace ns
