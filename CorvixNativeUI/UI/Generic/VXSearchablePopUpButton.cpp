/*
 * Puts a menu item holding a search field at the top of a pop-up button's menu and filters the
 * other items as the search text changes. Each initialiser ends in the same set-up, which creates
 * the controller, makes the button its delegate and wraps the controller's view in the item. The
 * controller then reports text to the button, which hides or shows entries without removing or
 * reordering them.
 */
#include "CorvixNativeUI/UI/Generic/VXSearchablePopUpButton.h"

#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

using B = VXSearchablePopUpButton;

std::vector<objc::MethodDef> buttonMethods() {
  auto methods =
      OBJC_PROTOCOL_METHODS(VXSearchMenuItemViewControllerDelegate, VX_SEARCH_MENU_ITEM_VIEW_CONTROLLER_DELEGATE_PROTOCOL);
  methods.insert(methods.end(), {
      {"initWithFrame:", [](B& b, ns::Rect frame) { b.initWithFrame(frame); }},
      {"initWithFrame:pullsDown:", [](B& b, ns::Rect frame, bool pullsDown) { b.initWithFrame(frame, pullsDown); }},
      {"initWithCoder:", &B::initWithCoder},
      {"removeAllItems", &B::removeAllItems},
      {"existingSearchMenuItem", &B::existingSearchMenuItem},
      {"existingSearchMenuItemViewController", &B::existingSearchMenuItemViewController},
  });
  return methods;
}

}  // namespace

VX_CLASS(VXSearchablePopUpButton, .superclass = "NSPopUpButton",
         .protocols = {"VXSearchMenuItemViewControllerDelegate"}, .instanceMethods = buttonMethods());

objc::Ref<B> B::make(ns::Rect frame, bool pullsDown) {
  auto button = std::make_shared<B>();
  button->initWithFrame(frame, pullsDown);
  return button;
}

void B::initWithFrame(ns::Rect frame) { initWithFrame(frame, false); }

void B::initWithFrame(ns::Rect frame, bool pullsDown) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  setPullsDown(pullsDown);
  initSearchItem();
}

void B::initWithCoder(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  initSearchItem();
}

void B::initSearchItem() {
  // A second initialiser call keeps the existing controller and item, so the menu never gets two
  // search fields from here.
  if (controller_) return;
  controller_ = VXSearchMenuItemViewController::make(VXBundleLocalizer::main());
  controller_->setDelegate(std::static_pointer_cast<B>(self()));
  searchItem_ = ns::MenuItem::make("", std::nullopt, "");
  searchItem_->setView(controller_->view());
  searchItem_->setEnabled(false);
  // Index 0 puts the field ahead of entries already there. Without a menu the item still exists
  // but belongs to none.
  if (const auto& own = menu()) own->insertItem(searchItem_, 0);
}

void B::removeAllItems() {
  NS_MAIN_THREAD_ONLY();
  if (const auto& own = menu()) vx_removeAllItemsReverse(*own, false);
}

void B::searchMenuItemViewControllerDidChangeSearchText(const objc::Ref<VXSearchMenuItemViewController>& controller,
                                                         const std::string& text) {
  NS_MAIN_THREAD_ONLY();
  // Finds the menu from the controller's view, not from the button. The loaded check comes first
  // because asking a view controller for its view would load it.
  const auto item = controller && controller->isViewLoaded() ? controller->view()->enclosingMenuItem() : nullptr;
  const auto menu = item ? item->menu() : nullptr;
  if (!menu || menu->numberOfItems() == 0) return;
  // Walks a copy of the list, so a change to the menu during the loop cannot invalidate the
  // iteration.
  for (const auto& entry : std::vector(menu->items())) {
    if (entry == item) continue;
    // With "et", "beta" stays and "Alpha" hides; separators hide, while an untitled ordinary item
    // stays. Empty text shows every entry, even one hidden by its owner.
    if (text.empty())
      entry->setHidden(false);
    else if (entry->title().empty())
      entry->setHidden(entry->isSeparatorItem());
    else if (entry->isSeparatorItem())
      entry->setHidden(true);
    else
      entry->setHidden(!ns::text::localizedCaseInsensitiveContains(entry->title(), text));
  }
}
