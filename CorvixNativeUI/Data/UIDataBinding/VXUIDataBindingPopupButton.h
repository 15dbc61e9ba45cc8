#pragma once

#include <functional>
#include <optional>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingPopupButtonItem.h"
#include "Platform/AppKit/PopUpButton.h"

// A pop-up button holding the 32-bit number under the first key. Without items the number is the
// position of the selected entry among the menu's own entries; with items the binding builds the menu
// and each entry stands for its numbers. A number no entry stands for deselects, and a save with
// nothing selected writes nothing, so a stored value is never rewritten as another. Read-only disables
// it; it is enabled only while the binding is enabled and not read-only.
class VXUIDataBindingPopupButton : public VXUIDataBindingBase {
 public:
  using Items = std::optional<std::vector<objc::Ref<VXUIDataBindingPopupButtonItem>>>;
  using ItemsProvider = std::function<Items(const objc::Ref<VXUIDataBindingPopupButton>& binding,
                                            const objc::Ref<VXDataContainer>& container)>;

  VXUIDataBindingPopupButton() = default;
  static objc::Ref<VXUIDataBindingPopupButton> make(const objc::Ref<ns::PopUpButton>& popupButton,
                                                    std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithPopupButton:dataKeys: on an allocated instance. Writes nothing into the button.
  void initWithPopupButton(const objc::Ref<ns::PopUpButton>& popupButton, std::vector<std::string> dataKeys);

  objc::Ref<ns::PopUpButton> popupButton() const;
  const Items& items() const { return items_; }
  // Every assignment rebuilds the menu from the items; nil goes back to the menu's own entries.
  void setItems(Items items);
  // Asked at every load with a key for the items that fit the container.
  const ItemsProvider& itemsForDataContainer() const { return itemsForDataContainer_; }
  void setItemsForDataContainer(ItemsProvider provider) { itemsForDataContainer_ = std::move(provider); }

 private:
  ns::ErrorRef load(const objc::Ref<VXDataContainer>& container);
  ns::ErrorRef save(const objc::Ref<VXDataContainer>& container) const;

  bool itemHandling_ = false;
  Items items_;
  ItemsProvider itemsForDataContainer_;
};
