/*
 * Implements the menu: an ordered list of items with lookup, insertion and automatic enabling,
 * plus the modal tracking that lets the user pick one. The tables at the top expose the members to
 * sends by selector. Opening goes through track(), which prepares the items, shows the menu and
 * runs the application's loop until choose() or cancelTracking() sets closed_; the chosen item is
 * returned and its action performed only after tracking has ended. An item belongs to at most one
 * menu, and insertion and removal keep its back reference in step with the list.
 */
#include "Platform/AppKit/Menu.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/MenuWindow.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// The delegate may implement any subset of these, since send() asks whether it responds before
// each call.
const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSMenuDelegate",
    .selectors = {"menuNeedsUpdate:", "menuWillOpen:", "menuDidClose:"},
}};

using OptionalText = std::optional<std::string>;

// Sends may pass nil for text, so titles and key equivalents arrive as optionals and nil becomes
// an empty string.
std::vector<objc::MethodDef> menuMethods() {
  using M = Menu;
  return {
      {"initWithTitle:", [](M& m, const OptionalText& title) { m.initWithTitle(title.value_or("")); }},
      {"title", &M::title},
      {"setTitle:", [](M& m, const OptionalText& title) { m.setTitle(title.value_or("")); }},
      {"itemArray", &M::items},
      {"items", &M::items},
      {"numberOfItems", &M::numberOfItems},
      {"itemAtIndex:", &M::itemAtIndex},
      {"indexOfItem:", &M::indexOfItem},
      {"indexOfItemWithTitle:", &M::indexOfItemWithTitle},
      {"indexOfItemWithTag:", &M::indexOfItemWithTag},
      {"indexOfItemWithRepresentedObject:", &M::indexOfItemWithRepresentedObject},
      {"indexOfItemWithSubmenu:", &M::indexOfItemWithSubmenu},
      {"itemWithTitle:", &M::itemWithTitle},
      {"itemWithTag:", &M::itemWithTag},
      {"addItem:", &M::addItem},
      {"insertItem:atIndex:", &M::insertItem},
      {"addItemWithTitle:action:keyEquivalent:",
       [](M& m, const OptionalText& title, const OptionalText& action, const OptionalText& key) {
         // The action stays optional: a missing action is a case of its own, which validate() and
         // perform() treat differently from a present one.
         return m.addItemWithTitle(title.value_or(""), action, key.value_or(""));
       }},
      {"insertItemWithTitle:action:keyEquivalent:atIndex:",
       [](M& m, const OptionalText& title, const OptionalText& action, const OptionalText& key, std::int64_t index) {
         return m.insertItemWithTitle(title.value_or(""), action, key.value_or(""), index);
       }},
      {"removeItem:", &M::removeItem},
      {"removeItemAtIndex:", &M::removeItemAtIndex},
      {"removeAllItems", &M::removeAllItems},
      {"autoenablesItems", &M::autoenablesItems},
      {"setAutoenablesItems:", &M::setAutoenablesItems},
      {"update", &M::update},
      {"delegate", &M::delegate},
      {"setDelegate:", &M::setDelegate},
      {"supermenu", &M::supermenu},
      {"font", &M::font},
      {"setFont:", &M::setFont},
      {"popUpMenuPositioningItem:atLocation:inView:", &M::popUp},
      {"cancelTracking", &M::cancelTracking},
      {"highlightItem:", &M::highlightItem},
      {"highlightedItem", &M::highlightedItem},
      {"cancelTrackingWithoutAnimation", &M::cancelTracking},
      {"performActionForItemAtIndex:", &M::performActionForItemAtIndex},
  };
}

// The form without a font passes null, which leaves the menu's own font in use.
std::vector<objc::ClassMethodDef> menuClassMethods() {
  return {
      {"popUpContextMenu:withEvent:forView:",
       [](const objc::Ref<Menu>& menu, const objc::Ref<Event>& event, const objc::Ref<View>& view) {
         Menu::popUpContextMenu(menu, event, view, nullptr);
       }},
      {"popUpContextMenu:withEvent:forView:withFont:", &Menu::popUpContextMenu},
  };
}

// Whether the item's action would reach a receiver that agrees to it.
bool validate(const MenuItem& item, bool enablesActionless) {
  // The order of these tests matters. A separator is never enabled, an item with a submenu is
  // enabled even without an action so that the submenu can be reached, and only then does a
  // missing action fall to the menu's setting.
  if (item.isSeparatorItem()) return false;
  if (item.hasSubmenu()) return true;
  if (!item.action()) return enablesActionless;
  // The application resolves who would receive the action, given the item's target. When nobody
  // would, the item is disabled.
  const auto receiver =
      Application::shared()->targetForAction(objc::Selector(*item.action()), objc::Value(item.target()));
  if (receiver.isNil()) return false;
  const objc::Value sender(item.self());
  // The menu-specific question takes precedence; the general one is asked only of receivers that
  // lack it. A receiver with neither accepts the item by handling the action at all.
  if (objc::respondsToSelector(receiver, "validateMenuItem:")) return objc::send<bool>(receiver, "validateMenuItem:", sender);
  if (objc::respondsToSelector(receiver, "validateUserInterfaceItem:"))
    return objc::send<bool>(receiver, "validateUserInterfaceItem:", sender);
  return true;
}

}  // namespace

OBJC_CLASS(Menu, "NSMenu",
           .alloc = objc::allocate<Menu>,
           .instanceMethods = menuMethods(),
           .classMethods = menuClassMethods());

objc::Ref<Menu> Menu::make(std::string title) {
  auto menu = std::make_shared<Menu>();
  menu->initWithTitle(std::move(title));
  return menu;
}

// The count is an exclusive limit and may differ from the number of items: insertion passes one
// more so that appending is allowed. With three items, insertion accepts index 3 and refuses 4,
// and the message still reports the real count, "index (4) beyond bounds (3)". The selector serves
// only the message.
void Menu::checkIndex(std::int64_t index, std::int64_t count, const char* selector) const {
  NS_MAIN_THREAD_ONLY();
  if (index < 0 || index >= count)
    throw Exception("NSRangeException", fmt::format("*** -[NSMenu {}]: index ({}) beyond bounds ({})", selector, index,
                                                    numberOfItems()));
}

objc::Ref<MenuItem> Menu::itemAtIndex(std::int64_t index) const {
  NS_MAIN_THREAD_ONLY();
  checkIndex(index, numberOfItems(), "itemAtIndex:");
  return items_[std::size_t(index)];
}

// Compares by identity. A null item gives -1, as does one that is not directly in this menu;
// submenus are not searched.
std::int64_t Menu::indexOfItem(const objc::Ref<MenuItem>& item) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find(items_, item);
  return item && it != items_.end() ? it - items_.begin() : -1;
}

std::int64_t Menu::indexOfItemWithTitle(const std::string& title) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(items_, [&](const auto& i) { return i->title() == title; });
  return it == items_.end() ? -1 : it - items_.begin();
}

std::int64_t Menu::indexOfItemWithTag(std::int64_t tag) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(items_, [&](const auto& i) { return i->tag() == tag; });
  return it == items_.end() ? -1 : it - items_.begin();
}

// The comparison is sent to each item's own object with the argument as its parameter, so the
// item's object decides what counts as equal. The first match wins.
std::int64_t Menu::indexOfItemWithRepresentedObject(const objc::Value& object) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(
      items_, [&](const auto& i) { return objc::send<bool>(i->representedObject(), "isEqual:", object); });
  return it == items_.end() ? -1 : it - items_.begin();
}

// Null must match nothing here; without that test it would equal the missing submenu of the first
// ordinary item.
std::int64_t Menu::indexOfItemWithSubmenu(const objc::Ref<Menu>& submenu) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(items_, [&](const auto& i) { return submenu && i->submenu() == submenu; });
  return it == items_.end() ? -1 : it - items_.begin();
}

// A miss gives null, unlike itemAtIndex, which throws for a bad index.
objc::Ref<MenuItem> Menu::itemWithTitle(const std::string& title) const {
  NS_MAIN_THREAD_ONLY();
  const auto index = indexOfItemWithTitle(title);
  return index < 0 ? nullptr : items_[std::size_t(index)];
}

objc::Ref<MenuItem> Menu::itemWithTag(std::int64_t tag) const {
  NS_MAIN_THREAD_ONLY();
  const auto index = indexOfItemWithTag(tag);
  return index < 0 ? nullptr : items_[std::size_t(index)];
}

void Menu::addItem(const objc::Ref<MenuItem>& item) { insertItem(item, numberOfItems()); }

// All three checks come before the first change, so a refused insertion leaves both menu and item
// as they were. An item that already has a menu is refused even when that menu is this one; it has
// to be removed first.
void Menu::insertItem(const objc::Ref<MenuItem>& item, std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  if (!item) throw Exception("NSInvalidArgumentException", "*** -[NSMenu insertItem:atIndex:]: item to insert is nil");
  if (item->menu())
    throw Exception("NSInternalInconsistencyException",
                    fmt::format("Item to be inserted into menu already is in another menu: \"{}\"", item->title()));
  checkIndex(index, numberOfItems() + 1, "insertItem:atIndex:");
  items_.insert(items_.begin() + index, item);
  item->setMenu(std::static_pointer_cast<Menu>(self()));
}

objc::Ref<MenuItem> Menu::addItemWithTitle(std::string title, std::optional<std::string> action, std::string key) {
  NS_MAIN_THREAD_ONLY();
  return insertItemWithTitle(std::move(title), std::move(action), std::move(key), numberOfItems());
}

// When the index is out of range, insertItem throws and the new item is simply dropped.
objc::Ref<MenuItem> Menu::insertItemWithTitle(std::string title, std::optional<std::string> action, std::string key,
                                              std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  auto item = MenuItem::make(std::move(title), std::move(action), std::move(key));
  insertItem(item, index);
  return item;
}

// An item that is not in the menu is ignored without an exception.
void Menu::removeItem(const objc::Ref<MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (const auto index = indexOfItem(item); index >= 0) removeItemAtIndex(index);
}

void Menu::removeItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  checkIndex(index, numberOfItems(), "removeItemAtIndex:");
  // A copy of the reference, not a reference into the vector: the item must survive the erase for
  // its menu to be cleared.
  const auto item = items_[std::size_t(index)];
  items_.erase(items_.begin() + index);
  item->setMenu(nullptr);
}

void Menu::removeAllItems() {
  NS_MAIN_THREAD_ONLY();
  // The list is emptied before any item is told, so the menu already reads as empty while the back
  // references are cleared.
  const auto removed = std::exchange(items_, {});
  for (const auto& item : removed) item->setMenu(nullptr);
}

// Validation sends messages to outside receivers, which may edit this menu or release it. Hence
// the reference to itself for the length of the call and the loop over a copy of the items.
void Menu::update() {
  NS_MAIN_THREAD_ONLY();
  const auto keep = self();
  for (const auto& item : std::vector(items_)) {
    // With automatic enabling off the items keep the state they were given, but submenus are still
    // visited and follow their own setting.
    if (autoenables_) item->setEnabled(validate(*item, enablesActionless_));
    if (const auto& submenu = item->submenu()) submenu->update();
  }
}

void Menu::send(const char* selector) {
  NS_MAIN_THREAD_ONLY();
  if (const auto d = delegate(); d && objc::respondsToSelector(objc::Value(d), selector))
    objc::send<void>(objc::Value(d), selector, self());
}

// The delegate is called before the update so that items it adds or changes in these callbacks are
// validated too.
void Menu::prepareToOpen() {
  NS_MAIN_THREAD_ONLY();
  send("menuNeedsUpdate:");
  send("menuWillOpen:");
  update();
}

// Runs one tracking session and returns the chosen item, or null when it was cancelled or the menu
// is already tracking. It does not perform the action; the callers do.
objc::Ref<MenuItem> Menu::track(const objc::Ref<MenuItem>& positioningItem, Point location, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (tracking_) return nullptr;
  // Keeps the menu alive through the nested loop, during which callbacks may drop the last outside
  // reference.
  const auto keep = self();
  view_ = view;
  location_ = location;
  positioningItem_ = positioningItem;
  // Runs while tracking_ is still false, so choose() and cancelTracking() have no effect when
  // called from the delegate's callbacks.
  prepareToOpen();
  tracking_ = true;
  // The state of the previous session is cleared before the notification, so an observer that
  // cancels right away is not overwritten.
  closed_ = false;
  chosen_ = nullptr;
  highlighted_.reset();
  NotificationCenter::defaultCenter()->post(didBeginTrackingNotification, objc::Value(self()));
  const auto itemViews = MenuWindow::open(*this);
  // The loop gets closed_ as its condition to stop; choose() and cancelTracking() end the session
  // by setting it.
  Application::shared()->trackMenu(std::static_pointer_cast<Menu>(self()), [this] { return closed_; });
  if (itemViews) itemViews->dismiss();
  // Cleared before observers and the delegate hear of the end, so a late choose() from them is
  // refused.
  tracking_ = false;
  highlighted_.reset();
  NotificationCenter::defaultCenter()->post(didEndTrackingNotification, objc::Value(self()));
  send("menuDidClose:");
  positioningItem_ = nullptr;
  // Handing the item out also empties chosen_, so the menu does not hold on to it between
  // sessions.
  return std::exchange(chosen_, nullptr);
}

// The action runs after the menu has closed. The result tells whether an item was chosen, even one
// without an action.
bool Menu::popUp(const objc::Ref<MenuItem>& positioningItem, Point location, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  const auto chosen = track(positioningItem, location, view);
  if (chosen) perform(chosen);
  return chosen != nullptr;
}

void Menu::popUpContextMenu(const objc::Ref<Menu>& menu, const objc::Ref<Event>& event, const objc::Ref<View>& view,
                            const objc::Ref<Font>& font) {
  if (!menu) return;
  // A null view stands for window coordinates, which is where the event's location lies. Without
  // an event or a view the menu opens at the origin.
  const Point location = event && view ? view->convertPointFromView(event->locationInWindow(), nullptr) : Point{};
  // The given font applies to this session only: the menu's own is put back before the action
  // runs, so the action sees the menu unchanged.
  const auto ownFont = menu->font_;
  if (font) menu->font_ = font;
  const auto chosen = menu->track(nullptr, location, view);
  menu->font_ = ownFont;
  if (chosen) menu->perform(chosen);
}

// The highlight is a weak reference and may name an item removed since, so membership is checked
// again on each read.
objc::Ref<MenuItem> Menu::highlightedItem() const {
  NS_MAIN_THREAD_ONLY();
  const auto item = highlighted_.lock();
  return item && indexOfItem(item) >= 0 ? item : nullptr;
}

// Null or an item that is not directly in this menu clears the highlight.
void Menu::highlightItem(const objc::Ref<MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  highlighted_ = item && indexOfItem(item) >= 0 ? item : nullptr;
}

// Outside a session this does nothing, so it cannot close the next one in advance. chosen_ is left
// alone, so track() returns null unless an item had been chosen already.
void Menu::cancelTracking() {
  NS_MAIN_THREAD_ONLY();
  if (tracking_) closed_ = true;
}

// Searches submenus at every depth, by identity, because the menu being tracked also accepts
// choices made in its submenus.
bool Menu::containsItem(const objc::Ref<MenuItem>& item) const {
  NS_MAIN_THREAD_ONLY();
  for (const auto& own : items_)
    if (own == item || (own->submenu() && own->submenu()->containsItem(item))) return true;
  return false;
}

// Accepts an item only during an open session, and only one the user could pick: enabled, visible,
// neither a separator nor the parent of a submenu. The first accepted choice closes the session,
// so a second call is refused and cannot replace it.
bool Menu::choose(const objc::Ref<MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (!tracking_ || closed_ || !item || !containsItem(item) || !item->isEnabled() || item->isHidden() ||
      item->isSeparatorItem() || item->hasSubmenu())
    return false;
  chosen_ = item;
  closed_ = true;
  return true;
}

void Menu::performActionForItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  checkIndex(index, numberOfItems(), "performActionForItemAtIndex:");
  perform(items_[std::size_t(index)]);
}

// The item itself is the sender. Its target may be null, in which case the application is left to
// find the receiver, as in validate().
void Menu::perform(const objc::Ref<MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (!item->action()) return;
  Application::shared()->sendAction(objc::Selector(*item->action()), objc::Value(item->target()), objc::Value(item));
}

}  // namespace ns
