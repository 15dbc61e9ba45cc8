/*
 * Gives NSMenu messages for finding, highlighting and removing items, for popping up as a context
 * menu and for knowing which menu is being tracked. Each message lands in a free function of the
 * same purpose. The tracking part shares one process-wide record: switching it on registers two
 * observers, their notifications go as messages to the NSMenu class, and the handlers there set or
 * clear the active menu. Until it is switched on, no notification reaches the handlers through
 * these observers.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSMenu",
    .instanceMethods =
        {
            {"vx_indexOfNextSelectableItemStartingAtIndex:searchForward:",
             [](const ns::Menu& self, std::int64_t start, bool forward) {
               return vx_indexOfNextSelectableItem(self, start, forward);
             }},
            {"_vx_highlightItem:", [](ns::Menu& self, const objc::Ref<ns::MenuItem>& item) { vx_highlightItem(self, item); }},
            {"vx_removeAllItemsReverseByRemovingFirstItem:",
             [](ns::Menu& self, bool removingFirst) { vx_removeAllItemsReverse(self, removingFirst); }},
            {"vx_popupContextMenuAttachedToView:",
             [](ns::Menu& self, const objc::Ref<ns::View>& view) { vx_popupContextMenu(self, view); }},
            {"vx_popupContextMenuAttachedToView:withFont:",
             [](ns::Menu& self, const objc::Ref<ns::View>& view, const objc::Ref<ns::Font>& font) {
               vx_popupContextMenu(self, view, font);
             }},
        },
    .classMethods =
        {
            {"vx_activeMenu", [] { return vx_activeMenu(); }},
            {"vx_isTrackingActiveMenu", [] { return vx_isTrackingActiveMenu(); }},
            {"setVx_isTrackingActiveMenu:", [](bool tracking) { vx_setTrackingActiveMenu(tracking); }},
            {"menuDidBeginTracking:",
             [](const objc::Ref<ns::Notification>& notification) {
               if (notification) vx_menuDidBeginTracking(*notification);
             }},
            {"menuDidEndTracking:",
             [](const objc::Ref<ns::Notification>& notification) {
               if (notification) vx_menuDidEndTracking(*notification);
             }},
        },
}};

// The process-wide record, used on the main thread only.
struct ActiveMenu {
  // True exactly while the two observers below are registered.
  bool tracking = false;
  // Weak, so that remembering a menu does not keep it alive.
  objc::Weak<ns::Menu> menu;
  // The tokens from addObserver, needed to unregister; empty while tracking is off.
  std::vector<objc::Id> observers;
};

ActiveMenu& activeMenu() {
  static ActiveMenu storage;
  return storage;
}

// Null when the notification carries no object or one that is not a menu.
objc::Ref<ns::Menu> menuOf(const ns::Notification& notification) {
  const objc::Id* object = notification.object().object();
  return object ? std::dynamic_pointer_cast<ns::Menu>(*object) : nullptr;
}

}  // namespace

std::int64_t vx_indexOfNextSelectableItem(const ns::Menu& menu, std::int64_t start, bool searchForward) {
  const std::int64_t count = menu.numberOfItems();
  // NSNotFound is the largest 64-bit value, so it must be turned away before a step is added to
  // it.
  if (start == NSNotFound || start < 0 || start >= count) return NSNotFound;
  const std::int64_t step = searchForward ? 1 : -1;
  // The start itself is not considered. With four items and start 3, searching backward looks at
  // 2, 1, 0 and then stops at -1.
  for (std::int64_t index = start + step; index >= 0 && index < count; index += step) {
    const auto& item = menu.items()[static_cast<std::size_t>(index)];
    if (item && !item->isHidden() && item->isEnabled()) return index;
  }
  return NSNotFound;
}

void vx_highlightItem(ns::Menu& menu, const objc::Ref<ns::MenuItem>& item) {
  static const objc::Selector highlight("highlightItem:");
  const objc::Value self(menu.self());
  // An unanswered selector is skipped; a null item is still sent, as nil.
  if (objc::respondsToSelector(self, highlight)) objc::send<void>(self, highlight, objc::Value(item));
}

void vx_removeAllItemsReverse(ns::Menu& menu, bool removingFirstItem) {
  // With three items and false, lowest is 1: the items at 2 and 1 go and the one at 0 stays.
  const std::int64_t lowest = removingFirstItem ? 0 : 1;
  // Going down keeps the remaining indexes valid after each removal. The count is read afresh each
  // time in case a removal changes the menu further.
  for (std::int64_t index = menu.numberOfItems() - 1;
       menu.numberOfItems() > 0 && index >= lowest && index < menu.numberOfItems(); --index)
    menu.removeItemAtIndex(index);
}

void vx_popupContextMenu(ns::Menu& menu, const objc::Ref<ns::View>& view, const objc::Ref<ns::Font>& font) {
  ns::Point location;
  // A frame is in its superview's coordinates, so the superview converts it; a null target means
  // the window's coordinates. Without a superview the location stays (0, 0).
  if (view)
    if (const auto superview = view->superview()) location = superview->convertPointToView(view->frame().origin, nullptr);
  const auto window = view ? view->window() : nullptr;
  // A made-up left mouse-up stands in for a click, since a context menu is popped up from an
  // event. Window number 0 is used when the view has no window.
  const auto event = ns::Event::mouseEvent(static_cast<std::uint64_t>(ns::Event::Type::leftMouseUp), location, 0, 0,
                                           window ? window->windowNumber() : 0, 0, 0.1);
  const auto self = std::static_pointer_cast<ns::Menu>(menu.self());
  if (event) {
    ns::Menu::popUpContextMenu(self, event, view, font ? font : ns::Font::menuFont(0));
  } else {
    menu.popUp(nullptr, location, view);
  }
}

// Null once the menu has been destroyed, even if its end of tracking was never seen.
objc::Ref<ns::Menu> vx_activeMenu() { return activeMenu().menu.lock(); }

bool vx_isTrackingActiveMenu() { return activeMenu().tracking; }

void vx_setTrackingActiveMenu(bool tracking) {
  auto& storage = activeMenu();
  // A second switch-on would overwrite the stored tokens, and the first pair of observers could no
  // longer be removed.
  if (storage.tracking == tracking) return;
  const auto& center = ns::NotificationCenter::defaultCenter();
  if (tracking) {
    // The menu class handles them, by message, so that its handlers are the ones that run.
    const auto forward = [](const char* handler) {
      // Captures the pointer, not the text, so the handler name must outlive the observer; the
      // string literals below do.
      return [handler](const objc::Ref<ns::Notification>& notification) {
        objc::send<void>(objc::Value(objc::getClass("NSMenu")), handler, objc::Value(notification));
      };
    };
    storage.observers = {
        center->addObserver(ns::Menu::didBeginTrackingNotification, {}, forward("menuDidBeginTracking:")),
        center->addObserver(ns::Menu::didEndTrackingNotification, {}, forward("menuDidEndTracking:")),
    };
  } else {
    // The list is emptied as it is taken, so no old token remains in the record. The active menu
    // is left as it was.
    for (const auto& observer : std::exchange(storage.observers, {})) center->removeObserver(objc::Value(observer));
  }
  storage.tracking = tracking;
}

void vx_menuDidBeginTracking(const ns::Notification& notification) {
  // A submenu that begins replaces its parent here; the parent is not remembered.
  if (const auto menu = menuOf(notification)) activeMenu().menu = menu;
}

void vx_menuDidEndTracking(const ns::Notification& notification) {
  const auto menu = menuOf(notification);
  // The end of a menu other than the active one is ignored, so a parent closing cannot clear a
  // submenu.
  if (menu && menu == vx_activeMenu()) activeMenu().menu.reset();
}
