#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/AppKit/MenuItem.h"

namespace ns {

class View;

// A menu (NSMenu): its items, their enabling, and tracking while it is open. An open menu runs the
// main loop in the event-tracking mode until the user (the application's menu responder in tests)
// chooses an item or it is cancelled.
class Menu final : public objc::Object {
 public:
  static constexpr const char* didBeginTrackingNotification = "NSMenuDidBeginTrackingNotification";
  static constexpr const char* didEndTrackingNotification = "NSMenuDidEndTrackingNotification";

  Menu() = default;
  static objc::Ref<Menu> make(std::string title = "");
  OBJC_OBJECT
  void initWithTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }

  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  const std::vector<objc::Ref<MenuItem>>& items() const { NS_MAIN_THREAD_ONLY(); return items_; }
  std::int64_t numberOfItems() const { NS_MAIN_THREAD_ONLY(); return std::int64_t(items_.size()); }
  // Raises NSRangeException past the items.
  objc::Ref<MenuItem> itemAtIndex(std::int64_t index) const;
  // Indexes are -1 when no item matches.
  std::int64_t indexOfItem(const objc::Ref<MenuItem>& item) const;
  std::int64_t indexOfItemWithTitle(const std::string& title) const;
  std::int64_t indexOfItemWithTag(std::int64_t tag) const;
  std::int64_t indexOfItemWithRepresentedObject(const objc::Value& object) const;
  std::int64_t indexOfItemWithSubmenu(const objc::Ref<Menu>& submenu) const;
  objc::Ref<MenuItem> itemWithTitle(const std::string& title) const;
  objc::Ref<MenuItem> itemWithTag(std::int64_t tag) const;

  // An item already in another menu is refused with NSInternalInconsistencyException; an index
  // past the items raises NSRangeException.
  void addItem(const objc::Ref<MenuItem>& item);
  void insertItem(const objc::Ref<MenuItem>& item, std::int64_t index);
  objc::Ref<MenuItem> addItemWithTitle(std::string title, std::optional<std::string> action, std::string key);
  objc::Ref<MenuItem> insertItemWithTitle(std::string title, std::optional<std::string> action, std::string key,
                                          std::int64_t index);
  void removeItem(const objc::Ref<MenuItem>& item);
  void removeItemAtIndex(std::int64_t index);
  void removeAllItems();

  // On by default: an update enables each item whose action its target or the responder chain
  // answers (and validates). Off, each item keeps its own flag.
  bool autoenablesItems() const { NS_MAIN_THREAD_ONLY(); return autoenables_; }
  void setAutoenablesItems(bool autoenables) { NS_MAIN_THREAD_ONLY(); autoenables_ = autoenables; }
  void update();
  // A pop-up button's menu: the pop-up answers its items that have no action of their own.
  bool enablesItemsWithoutAction() const { NS_MAIN_THREAD_ONLY(); return enablesActionless_; }
  void setEnablesItemsWithoutAction(bool enables) { NS_MAIN_THREAD_ONLY(); enablesActionless_ = enables; }

  // Held weakly; sent menuNeedsUpdate:, menuWillOpen: and menuDidClose: when it answers them.
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }
  objc::Ref<Menu> supermenu() const { NS_MAIN_THREAD_ONLY(); return supermenu_.lock(); }
  void setSupermenu(const objc::Ref<Menu>& menu) { NS_MAIN_THREAD_ONLY(); supermenu_ = menu; }
  // The menu font until one is set.
  objc::Ref<Font> font() const { NS_MAIN_THREAD_ONLY(); return font_ ? font_ : Font::menuFont(0); }
  void setFont(const objc::Ref<Font>& font) { NS_MAIN_THREAD_ONLY(); font_ = font; }
  objc::Ref<View> trackedView() const { NS_MAIN_THREAD_ONLY(); return view_.lock(); }
  Point trackedLocation() const { NS_MAIN_THREAD_ONLY(); return location_; }
  objc::Ref<MenuItem> positioningItem() const { NS_MAIN_THREAD_ONLY(); return positioningItem_; }

  // Opens the menu and returns the chosen item once it closed, without sending its action.
  objc::Ref<MenuItem> track(const objc::Ref<MenuItem>& positioningItem, Point location, const objc::Ref<View>& view);
  // Opens the menu and returns once it closed: whether an item was chosen (its action sent).
  bool popUp(const objc::Ref<MenuItem>& positioningItem, Point location, const objc::Ref<View>& view);
  static void popUpContextMenu(const objc::Ref<Menu>& menu, const objc::Ref<Event>& event,
                               const objc::Ref<View>& view, const objc::Ref<Font>& font);
  bool isTracking() const { NS_MAIN_THREAD_ONLY(); return tracking_; }
  // The item shown highlighted, kept as data; nothing, or an item of another menu, clears it.
  objc::Ref<MenuItem> highlightedItem() const;
  void highlightItem(const objc::Ref<MenuItem>& item);
  void cancelTracking();
  // What the user does while the menu is open: the item (of this menu or a submenu) is chosen and
  // the menu closes. A disabled, hidden or separator item cannot be chosen.
  bool choose(const objc::Ref<MenuItem>& item);
  // Sends the item's action, as choosing it does.
  void performActionForItemAtIndex(std::int64_t index);

 private:
  void checkIndex(std::int64_t index, std::int64_t count, const char* selector) const;
  void prepareToOpen();
  void send(const char* selector);
  bool containsItem(const objc::Ref<MenuItem>& item) const;
  void perform(const objc::Ref<MenuItem>& item);

  std::string title_;
  std::vector<objc::Ref<MenuItem>> items_;
  bool autoenables_ = true;
  bool enablesActionless_ = false;
  objc::Weak<objc::Object> delegate_;
  objc::Weak<Menu> supermenu_;
  objc::Ref<Font> font_;
  bool tracking_ = false;
  bool closed_ = false;
  objc::Ref<MenuItem> chosen_;
  objc::Weak<View> view_;
  Point location_;
  objc::Ref<MenuItem> positioningItem_;
  objc::Weak<MenuItem> highlighted_;
};

}  // namespace ns
