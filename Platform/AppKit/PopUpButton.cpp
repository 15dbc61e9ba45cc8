/*
 * Implements a button that shows one item of a menu and opens the menu when clicked. The menu, the
 * selected item and the pull-down flag live in the PopUpButtonCell, which the methods here read
 * and change. Changes to the items go through the menu and then adoptFirstItemIfNoneSelected,
 * which restores a selection if there is none; every selection goes through selectItem, which
 * updates the check marks and the title. A pull-down button instead shows its first item as the
 * title and leaves the marks alone.
 */
#include "Platform/AppKit/PopUpButton.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/StringDrawing.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> popUpButtonMethods() {
  using P = PopUpButton;
  // Lookups by index, title, tag or represented object go straight to the menu; only what touches
  // the selection or the title needs a method of the button.
  return {
      {"initWithFrame:pullsDown:",
       [](P& p, Rect frame, bool pullsDown) {
         p.setFrame(frame);
         p.setPullsDown(pullsDown);
       }},
      {"menu", &P::menu},
      {"setMenu:", &P::setMenu},
      {"pullsDown", &P::pullsDown},
      {"setPullsDown:", &P::setPullsDown},
      {"autoenablesItems", &P::autoenablesItems},
      {"setAutoenablesItems:", &P::setAutoenablesItems},
      {"addItemWithTitle:", &P::addItemWithTitle},
      {"addItemsWithTitles:", &P::addItemsWithTitles},
      {"insertItemWithTitle:atIndex:", &P::insertItemWithTitle},
      {"removeItemWithTitle:", &P::removeItemWithTitle},
      {"removeItemAtIndex:", &P::removeItemAtIndex},
      {"removeAllItems", &P::removeAllItems},
      {"itemArray", &P::itemArray},
      {"numberOfItems", &P::numberOfItems},
      {"itemTitles", &P::itemTitles},
      {"itemAtIndex:", [](const P& p, std::int64_t index) { return p.menu()->itemAtIndex(index); }},
      {"itemTitleAtIndex:", [](const P& p, std::int64_t index) { return p.menu()->itemAtIndex(index)->title(); }},
      {"itemWithTitle:", [](const P& p, const std::string& title) { return p.menu()->itemWithTitle(title); }},
      {"indexOfItem:", [](const P& p, const objc::Ref<MenuItem>& item) { return p.menu()->indexOfItem(item); }},
      {"indexOfItemWithTitle:", [](const P& p, const std::string& title) { return p.menu()->indexOfItemWithTitle(title); }},
      {"indexOfItemWithTag:", [](const P& p, std::int64_t tag) { return p.menu()->indexOfItemWithTag(tag); }},
      {"indexOfItemWithRepresentedObject:",
       [](const P& p, const objc::Value& object) { return p.menu()->indexOfItemWithRepresentedObject(object); }},
      {"lastItem",
       [](const P& p) { return p.numberOfItems() ? p.menu()->items().back() : objc::Ref<MenuItem>(); }},
      {"selectItemAtIndex:", &P::selectItemAtIndex},
      {"selectItem:", &P::selectItem},
      {"selectItemWithTag:", &P::selectItemWithTag},
      {"selectItemWithTitle:", &P::selectItemWithTitle},
      {"selectedItem", &P::selectedItem},
      {"indexOfSelectedItem", &P::indexOfSelectedItem},
      {"titleOfSelectedItem", &P::titleOfSelectedItem},
      {"synchronizeTitleAndSelectedItem", &P::synchronizeTitleAndSelectedItem},
  };
}

}  // namespace

OBJC_CLASS(PopUpButton, "NSPopUpButton",
           .alloc = objc::allocate<PopUpButton>,
           .superclass = "NSButton",
           .instanceMethods = popUpButtonMethods());

// The base class gets a PopUpButtonCell from the start, since setPullsDown and the other methods
// rely on that type.
PopUpButton::PopUpButton(Rect frame, bool pullsDown) : Button(frame, PopUpButtonCell::make()) { setPullsDown(pullsDown); }

void PopUpButton::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  if (!cell) cell = PopUpButtonCell::make();
  // popUpCell() casts without checking, so a cell of another type must not get past this point.
  if (!std::dynamic_pointer_cast<PopUpButtonCell>(cell)) fatal("NSPopUpButton: a pop-up button's cell must be an NSPopUpButtonCell");
  Button::setCell(std::move(cell));
}

void PopUpButton::setMenu(const objc::Ref<Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  // A null menu becomes an empty one, so menu() still has something to work on.
  popUpCell()->setMenu(menu ? menu : Menu::make());
  // The old selection belongs to the menu just replaced; clearing it lets the new menu's first
  // item be selected below.
  popUpCell()->setSelectedItem(nullptr);
  adoptFirstItemIfNoneSelected();
}

// Called after the items change. Both branches refresh the title, since selectItemAtIndex does so
// itself; the else branch matters when the selection stays but a pull-down's first item has
// changed.
void PopUpButton::adoptFirstItemIfNoneSelected() {
  NS_MAIN_THREAD_ONLY();
  if (!selectedItem() && numberOfItems() > 0)
    selectItemAtIndex(0);
  else
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::addItemWithTitle(std::string title) {
  NS_MAIN_THREAD_ONLY();
  // The platform keeps titles unique: an item of the same title makes way.
  removeItemWithTitle(title);
  // The new item has no action of its own, so choosing it sends only the button's.
  menu()->addItemWithTitle(std::move(title), std::nullopt, "");
  adoptFirstItemIfNoneSelected();
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
  NS_MAIN_THREAD_ONLY();
  // Titles are added one by one, so a repeat moves to the end: adding {A, B, A} to an empty button
  // leaves B, A, with B selected because the first A was removed.
  for (const auto& title : titles) addItemWithTitle(title);
}

void PopUpButton::insertItemWithTitle(std::string title, std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // The index counts in the list as it stands after this removal: with A, B, C, inserting A at 2
  // gives B, C, A.
  removeItemWithTitle(title);
  menu()->insertItemWithTitle(std::move(title), std::nullopt, "", index);
  adoptFirstItemIfNoneSelected();
}

void PopUpButton::removeItemWithTitle(const std::string& title) {
  NS_MAIN_THREAD_ONLY();
  if (const auto index = menu()->indexOfItemWithTitle(title); index >= 0) removeItemAtIndex(index);
}

void PopUpButton::removeItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // Has to be asked before the removal, after which the item can no longer be found in the menu.
  const bool wasSelected = index == indexOfSelectedItem();
  menu()->removeItemAtIndex(index);
  if (wasSelected) popUpCell()->setSelectedItem(nullptr);
  // With A, B, C and B selected, removing index 1 selects A. With C selected, removing index 0
  // keeps C, because the selection is held as an item, not as an index.
  adoptFirstItemIfNoneSelected();
}

void PopUpButton::removeAllItems() {
  NS_MAIN_THREAD_ONLY();
  menu()->removeAllItems();
  popUpCell()->setSelectedItem(nullptr);
  synchronizeTitleAndSelectedItem();
}

std::vector<std::string> PopUpButton::itemTitles() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<std::string> titles;
  for (const auto& item : menu()->items()) titles.push_back(item->title());
  return titles;
}

void PopUpButton::selectItem(const objc::Ref<MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  // An item from elsewhere leaves the selection as it was, while null passes through and
  // deselects.
  if (item && menu()->indexOfItem(item) < 0) return;
  // The old mark goes off before the new one goes on: when the same item is selected again, the
  // reverse order would leave it unmarked.
  if (const auto old = selectedItem(); old && !pullsDown()) old->setState(ControlState::off);
  popUpCell()->setSelectedItem(item);
  if (item && !pullsDown()) item->setState(ControlState::on);
  synchronizeTitleAndSelectedItem();
}

void PopUpButton::selectItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // Any index outside the items becomes null, which selectItem takes as deselecting.
  selectItem(index >= 0 && index < numberOfItems() ? menu()->itemAtIndex(index) : nullptr);
}

bool PopUpButton::selectItemWithTag(std::int64_t tag) {
  NS_MAIN_THREAD_ONLY();
  // When no item has the tag, the current selection is cleared as well and the answer is false.
  const auto item = menu()->itemWithTag(tag);
  selectItem(item);
  return item != nullptr;
}

void PopUpButton::selectItemWithTitle(const std::string& title) { selectItem(menu()->itemWithTitle(title)); }

objc::Ref<MenuItem> PopUpButton::selectedItem() const {
  NS_MAIN_THREAD_ONLY();
  const auto& item = popUpCell()->selectedItem();
  // The cell may still hold an item that was removed through the menu directly; it counts as no
  // selection.
  return item && menu()->indexOfItem(item) >= 0 ? item : nullptr;
}

std::int64_t PopUpButton::indexOfSelectedItem() const { return menu()->indexOfItem(selectedItem()); }

std::string PopUpButton::titleOfSelectedItem() const {
  NS_MAIN_THREAD_ONLY();
  const auto item = selectedItem();
  return item ? item->title() : "";
}

void PopUpButton::synchronizeTitleAndSelectedItem() {
  NS_MAIN_THREAD_ONLY();
  // A pull-down's title is its first item whatever is selected; with no items the title is empty
  // in both modes.
  if (pullsDown())
    setTitle(numberOfItems() ? menu()->items().front()->title() : "");
  else
    setTitle(titleOfSelectedItem());
}

void PopUpButton::performClick() {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  // Holds the button while the menu is open and the actions run, as a handler may drop the last
  // other reference to it.
  const auto keep = self();
  const auto chosen = menu()->track(selectedItem(), frame().origin, std::static_pointer_cast<View>(self()));
  // Closing the menu without a choice changes nothing and sends no action.
  if (!chosen) return;
  // An item not directly in this menu is not selected, but its action and the button's are still
  // sent. Selecting comes before both, so handlers already see the new selection.
  if (menu()->indexOfItem(chosen) >= 0 && !pullsDown()) selectItem(chosen);
  if (chosen->action())
    Application::shared()->sendAction(objc::Selector(*chosen->action()), objc::Value(chosen->target()),
                                      objc::Value(chosen));
  sendAction(action(), target());
}

}  // namespace ns

namespace ns {

// Measures every title, not just the one shown, so the button need not grow when the selection
// changes.
Size PopUpButton::fittingSize() const {
  NS_MAIN_THREAD_ONLY();
  double widest = 0;
  const objc::Dictionary attributes{{"NSFont", objc::Value(font())}};
  for (const auto& title : itemTitles()) widest = std::max(widest, StringDrawing::size(title, attributes).width);
  // The bezel's margins and the arrows beside the title.
  static constexpr double heights[] = {21, 18, 15};
  const std::uint64_t size = controlSize();
  // A widest title of 50.2 gives 51 + 36 = 87. Control sizes 0 to 2 pick their own height, and a
  // larger value falls back to the first, 21.
  return {std::ceil(widest) + 36, heights[size < 3 ? size : 0]};
}

}  // namespace ns
