/*
 * Ties a pop-up button to a 32-bit number in one of two modes, chosen by whether items are set.
 * Without items the number is a menu position. With items, setItems builds the menu and stores
 * each item's numbers on its menu entry, where load and save find them again through numbersOf. A
 * load first asks the provider, if there is one, and then selects; a save reads the selected
 * entry.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingPopupButton.h"

#include <algorithm>

namespace {

using P = VXUIDataBindingPopupButton;
constexpr const char* kind = "VXUIDataBindingPopupButton";

// The numbers an entry stands for: its represented object, when that is an array of integers.
std::optional<std::vector<std::int32_t>> numbersOf(const ns::MenuItem& entry) {
  const objc::Array* array = entry.representedObject().array();
  if (!array) return std::nullopt;
  std::vector<std::int32_t> numbers;
  for (const auto& value : *array) {
    // One value that is not a number disqualifies the whole array, so an entry is never matched on
    // part of it.
    if (!value.isNumber()) return std::nullopt;
    numbers.push_back(static_cast<std::int32_t>(value.int64Value()));
  }
  return numbers;
}

}  // namespace

VX_CLASS(VXUIDataBindingPopupButton,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithPopupButton:dataKeys:", &P::initWithPopupButton},
             VXUIDataBindingBase::refusedInitWithView(),
             {"popupButton", &P::popupButton},
             {"items", &P::items},
             {"setItems:", &P::setItems},
             {"itemsForDataContainer", &P::itemsForDataContainer},
             {"setItemsForDataContainer:", &P::setItemsForDataContainer},
         });

objc::Ref<VXUIDataBindingPopupButton> VXUIDataBindingPopupButton::make(const objc::Ref<ns::PopUpButton>& popupButton,
                                                                       std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingPopupButton>();
  binding->initWithPopupButton(popupButton, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingPopupButton::initWithPopupButton(const objc::Ref<ns::PopUpButton>& popupButton,
                                                     std::vector<std::string> dataKeys) {
  const auto button = requireView<ns::PopUpButton>(popupButton, kind, "NSPopUpButton");
  VXUIDataBindingBase::initWithView(button, std::move(dataKeys));
  // load and save need the binding itself, which also stores these blocks. A weak reference avoids
  // a cycle, and a block that outlives its binding returns null without doing anything. self()
  // needs a shared owner, which make() provides by creating the object with make_shared first.
  const objc::Weak<P> weak = std::static_pointer_cast<P>(self());
  installLoadData([weak](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    const auto binding = weak.lock();
    return binding ? binding->load(container) : nullptr;
  });
  installSaveData([weak](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    const auto binding = weak.lock();
    return binding ? binding->save(container) : nullptr;
  });
  installEnabledUnlessReadOnly(button);
}

objc::Ref<ns::PopUpButton> VXUIDataBindingPopupButton::popupButton() const {
  return requireView<ns::PopUpButton>(view(), kind, "NSPopUpButton");
}

void VXUIDataBindingPopupButton::setItems(Items items) {
  items_ = std::move(items);
  // Set before the early returns, so the mode follows the items even if the button has no menu. An
  // empty list still counts as items: it clears the menu, and every number then deselects. Only
  // nil switches back to positions, and it leaves the menu untouched.
  itemHandling_ = items_.has_value();
  if (!items_) return;
  const auto menu = popupButton()->menu();
  if (!menu) return;
  menu->removeAllItems();
  // With automatic enabling on, AppKit would decide the enabled state of the entries itself and
  // override the setEnabled call below.
  menu->setAutoenablesItems(false);
  for (const auto& item : *items_) {
    if (!item) continue;
    if (item->isSeparator()) {
      // Each separator gets a menu item of its own, because a menu item can belong to only one
      // place in a menu while the same separator object may occur several times in the list.
      menu->addItem(ns::MenuItem::separatorItem());
      continue;
    }
    const auto entry = menu->addItemWithTitle(item->title(), std::nullopt, "");
    // The numbers travel on the entry itself, so selecting needs no mapping from menu positions to
    // items, which skipped null items would shift.
    objc::Array numbers(item->indexes().begin(), item->indexes().end());
    entry->setRepresentedObject(std::move(numbers));
    if (item->tooltip()) entry->setToolTip(*item->tooltip());
    if (item->image()) entry->setImage(item->image());
    entry->setEnabled(item->isEnabled());
  }
}

ns::ErrorRef VXUIDataBindingPopupButton::load(const objc::Ref<VXDataContainer>& container) {
  const auto& key = firstKey();
  if (!key) return nullptr;
  // The provider runs before the number is read, because the search below goes through the menu
  // that setItems has just built. If it returns nil, this load uses positions.
  if (itemsForDataContainer_) setItems(itemsForDataContainer_(std::static_pointer_cast<P>(self()), container));
  const auto button = popupButton();
  return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.int32Value(k); },
                 [&](std::int32_t number) {
                   // Position mode, counted from zero: a stored 2 selects the third entry.
                   if (!itemHandling_) {
                     button->selectItemAtIndex(number);
                     return;
                   }
                   const auto menu = button->menu();
                   if (!menu) return;
                   const auto& entries = menu->items();
                   // The first entry whose numbers contain the value wins. With entries {1} and
                   // {4, 5}, both 4 and 5 select the second; separators carry no array here and
                   // are passed over.
                   const auto match = std::ranges::find_if(entries, [&](const objc::Ref<ns::MenuItem>& entry) {
                     const auto numbers = numbersOf(*entry);
                     return numbers && std::ranges::find(*numbers, number) != numbers->end();
                   });
                   // Selecting null clears the selection, so an unknown number does not leave the
                   // previous entry looking like the stored one.
                   button->selectItem(match != entries.end() ? *match : nullptr);
                 });
}

ns::ErrorRef VXUIDataBindingPopupButton::save(const objc::Ref<VXDataContainer>& container) const {
  const auto& key = firstKey();
  if (!key) return nullptr;
  const auto button = popupButton();
  const auto selected = button->selectedItem();
  // Having no selection counts as success with nothing to write, which keeps a number that the
  // load could not match.
  if (!selected) return nullptr;
  std::int32_t number = 0;
  if (itemHandling_) {
    const auto numbers = numbersOf(*selected);
    // An entry without numbers has nothing to store, so the save succeeds without a write.
    if (!numbers || numbers->empty()) return nullptr;
    // The first number represents the entry: one with {4, 5} saves 4.
    number = numbers->front();
  } else {
    number = static_cast<std::int32_t>(button->indexOfSelectedItem());
  }
  return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setInt32(number, k); });
}
