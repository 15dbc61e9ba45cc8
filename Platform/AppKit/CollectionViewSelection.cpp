// The collection view's selection, set by code and by the user's clicks.
#include <algorithm>

#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"

namespace ns {

using C = CollectionView;

// Drops paths that name no present item; a null set gives an empty result. The public methods that
// use this call ensureItems first, so the range test sees current items.
C::PathSet C::pathsIn(const objc::Ref<Set>& indexPaths) const {
  PathSet paths;
  if (!indexPaths) return paths;
  for (const auto& path : indexPaths->objectsOfType<IndexPath>())
    if (inRange(*path)) paths.insert(path);
  return paths;
}

objc::Ref<Set> C::selectionIndexPaths() {
  NS_MAIN_THREAD_ONLY();
  return Set::make(selectedIndexPaths());
}

std::vector<objc::Ref<IndexPath>> C::selectedIndexPaths() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  return {selection_.begin(), selection_.end()};
}

// Compares the paths' values, since two IndexPath objects can name the same item. It does not call
// ensureItems, so itemFromPrototype can ask while it is still making an item.
bool C::isSelected(const IndexPath& indexPath) const {
  NS_MAIN_THREAD_ONLY();
  return std::ranges::any_of(selection_, [&](const objc::Ref<IndexPath>& path) { return *path == indexPath; });
}

// Passing false marks a change by code: the delegate is neither asked nor notified.
void C::setSelectionIndexPaths(const objc::Ref<Set>& indexPaths) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  changeSelection(pathsIn(indexPaths), false);
}

void C::selectItemsAtIndexPaths(const objc::Ref<Set>& indexPaths, std::uint64_t scrollPosition) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  lastScrollPosition_ = scrollPosition;
  const auto paths = pathsIn(indexPaths);
  // With multiple selection the new paths join the old ones; otherwise they replace them.
  auto selection = allowsMultiple_ ? selection_ : PathSet{};
  selection.insert(paths.begin(), paths.end());
  changeSelection(std::move(selection), false);
  // Scrolls to the first path in index order, and not at all if every given path was out of range.
  if (scrollPosition != scrollPositionNone && !paths.empty()) scrollRectToVisible(frameForItemAtIndexPath(*paths.begin()));
}

void C::deselectItemsAtIndexPaths(const objc::Ref<Set>& indexPaths) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  auto selection = selection_;
  for (const auto& path : pathsIn(indexPaths)) selection.erase(path);
  changeSelection(std::move(selection), false);
}

void C::deselectAll(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  changeSelection({}, false);
}

void C::selectAll(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  if (allowsMultiple_) changeSelection(allPaths(), false);
}

// Works on the difference between the old and new selection, so items that keep their state hear
// nothing: going from {1, 3} to {3, 4} removes 1 and adds 4. For a user's change the delegate can
// first narrow both sets, and is told afterwards what really changed.
void C::changeSelection(PathSet selection, bool user) {
  PathSet removed;
  PathSet added;
  // set_difference needs both inputs sorted by the comparison it is given, so PathSet's order and
  // IndexPathLess must agree.
  std::ranges::set_difference(selection_, selection, std::inserter(removed, removed.end()), IndexPathLess{});
  std::ranges::set_difference(selection, selection_, std::inserter(added, added.end()), IndexPathLess{});
  const objc::Value delegate(this->delegate());
  const objc::Value me(self());
  // The delegate narrows what the user changes to the paths it answers; nil is no opinion.
  const auto narrow = [&](PathSet& paths, const char* selector, bool deselecting) {
    if (paths.empty() || !objc::respondsToSelector(delegate, selector)) return;
    const auto answer = objc::send(delegate, selector, me, Set::make(std::vector(paths.begin(), paths.end())));
    if (answer.isNil()) return;
    // The answer can take paths away but not add any, since it serves just to find which of the
    // proposed ones are refused.
    const auto allowed = pathsIn(objc::from<objc::Ref<Set>>(answer));
    PathSet refused;
    std::ranges::set_difference(paths, allowed, std::inserter(refused, refused.end()), IndexPathLess{});
    // A refused path leaves the change set, so its item and the did-change messages skip it, and
    // the new selection is corrected to match: a refused deselection goes back in, a refused
    // selection comes out.
    for (const auto& path : refused) {
      paths.erase(path);
      if (deselecting)
        selection.insert(path);
      else
        selection.erase(path);
    }
  };
  if (user) {
    narrow(removed, "collectionView:shouldDeselectItemsAtIndexPaths:", true);
    narrow(added, "collectionView:shouldSelectItemsAtIndexPaths:", false);
  }
  if (removed.empty() && added.empty()) return;
  // Stored before anyone is told, so an item or delegate that asks isSelected during these calls
  // gets the new state.
  selection_ = std::move(selection);
  // Deselected items are told first. The address of the set being walked decides which state is
  // passed.
  for (const auto* changed : {&removed, &added})
    for (const auto& path : *changed)
      if (const auto item = itemAtIndexPath(path)) item->setSelected(changed == &added);
  if (!user) return;
  if (!removed.empty() && objc::respondsToSelector(delegate, "collectionView:didDeselectItemsAtIndexPaths:"))
    objc::send<void>(delegate, "collectionView:didDeselectItemsAtIndexPaths:", me,
                     Set::make(std::vector(removed.begin(), removed.end())));
  if (!added.empty() && objc::respondsToSelector(delegate, "collectionView:didSelectItemsAtIndexPaths:"))
    objc::send<void>(delegate, "collectionView:didSelectItemsAtIndexPaths:", me,
                     Set::make(std::vector(added.begin(), added.end())));
}

objc::Ref<IndexPath> C::indexPathForEvent(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const auto own = window();
  // The location is relative to the event's window, so an event from another window would be
  // converted to a meaningless point.
  if (!event || !own || event->window() != own) return nullptr;
  return indexPathForItemAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
}

C::PathSet C::selectionForClick(const Press& press) const {
  const auto flags = press.modifierFlags & Event::deviceIndependentFlagsMask;
  const bool toggle = allowsMultiple_ && (flags & Event::command);
  const bool extend = allowsMultiple_ && (flags & Event::shift);
  const auto& clicked = press.indexPath;
  // A plain click on empty space clears the selection if an empty one is allowed. With a modifier
  // in effect, or when one item must stay selected, nothing changes.
  if (!clicked) return allowsEmpty_ && !toggle && !extend ? PathSet{} : selection_;
  if (toggle) {
    auto selection = selection_;
    // erase returns the number removed, so 0 means the path was not selected and is added instead.
    if (!selection.erase(clicked)) selection.insert(clicked);
    // Toggling off the last selected item keeps the old selection when an empty one is not
    // allowed.
    return selection.empty() && !allowsEmpty_ ? selection_ : selection;
  }
  // Without an anchor the range starts at the first selected path; with no selection either, the
  // click counts as a plain one.
  if (extend && (anchor_ || !selection_.empty())) {
    auto selection = selection_;
    const auto& anchor = anchor_ ? anchor_ : *selection_.begin();
    // The click may lie on either side of the anchor: with the anchor at 4 and a click on 2, items
    // 2 to 4 are added. Items selected outside the range stay selected.
    const auto& [from, to] = std::minmax(anchor, clicked, IndexPathLess{});
    for (const auto& path : allPaths())
      if (!(*path < *from) && !(*to < *path)) selection.insert(path);
    return selection;
  }
  return {clicked};
}

void C::mouseDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || event->type() != Event::Type::leftMouseDown || !selectable_) {
    View::mouseDown(event);
    return;
  }
  ensureItems();
  // The path and modifiers are kept until the button is released, and mouseUp works from these, so
  // moving the mouse or letting go of a key in between does not alter the outcome.
  press_ = Press{indexPathForEvent(event), event->modifierFlags()};
  if (const auto item = itemAtIndexPath(press_->indexPath)) {
    const bool deselecting =
        allowsMultiple_ && (press_->modifierFlags & Event::command) && isSelected(*press_->indexPath);
    item->setHighlightState(deselecting ? CollectionViewItem::HighlightState::forDeselection
                                        : CollectionViewItem::HighlightState::forSelection);
  }
  if (const auto own = window()) own->makeFirstResponder(std::static_pointer_cast<Responder>(self()));
}

void C::mouseUp(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || event->type() != Event::Type::leftMouseUp || !press_) {
    View::mouseUp(event);
    return;
  }
  // Cleared before the items and the delegate are called, so a further mouse-up arriving meanwhile
  // finds no press and goes to View.
  const auto press = *std::exchange(press_, std::nullopt);
  if (const auto item = itemAtIndexPath(press.indexPath);
      item && item->highlightState() != CollectionViewItem::HighlightState::none)
    item->setHighlightState(CollectionViewItem::HighlightState::none);
  changeSelection(selectionForClick(press), true);
  const auto flags = press.modifierFlags & Event::deviceIndependentFlagsMask;
  // A shift-click leaves the anchor alone, so several in a row extend from the same item. A click
  // on empty space leaves it too.
  if (press.indexPath && !(allowsMultiple_ && (flags & Event::shift))) anchor_ = press.indexPath;
}

}  // namespace ns
