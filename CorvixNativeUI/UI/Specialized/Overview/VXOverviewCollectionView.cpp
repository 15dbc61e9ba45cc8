/*
 * Turns mouse events in the grid into a selection, a context menu or a reported click. A plain
 * press settles the selection before the superclass handles it, and the release then reports a
 * click if the tile under it is the only one selected. A Control-press handled here takes the same
 * menu path as a secondary click, which also records the clicked index.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionView.h"

#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewDelegate.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/ObjC/Registration.h"

namespace {

using G = VXOverviewCollectionView;

}  // namespace

OBJC_CLASS(VXOverviewCollectionView, "CorvixNativeUI.VXOverviewCollectionView",
           .alloc = objc::allocatorOf<VXOverviewCollectionView>(), .superclass = "NSCollectionView",
           .instanceMethods = {
               {"initWithFrame:", &G::initWithFrame},
               {"initWithCoder:", &G::initWithCoder},
               {"clickedItemIndex", &G::clickedItemIndex},
           });

objc::Ref<G> G::make(ns::Rect frame) {
  auto grid = std::make_shared<G>(frame);
  grid->initWithFrame(frame);
  return grid;
}

void G::initWithFrame(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  clickedItemIndex_ = notFound;
}

void G::initWithCoder(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  clickedItemIndex_ = notFound;
}

void G::selectOnly(const objc::Ref<ns::IndexPath>& indexPath) {
  setSelectionIndexPaths(ns::Set::make(std::vector{indexPath}));
}

objc::Ref<ns::Menu> G::menuForEvent(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  // Reset first, so that a click on empty space leaves notFound and not the index of an earlier
  // click.
  clickedItemIndex_ = notFound;
  const auto clicked = indexPathForEvent(event);
  if (!clicked) return nullptr;
  clickedItemIndex_ = clicked->item();
  auto menu = ns::CollectionView::menuForEvent(event);
  // With tiles 2 and 5 selected, a click on 5 keeps both for the menu, while one on 7 selects 7
  // alone.
  const bool partOfSelection = allowsMultipleSelection() && isSelected(*clicked);
  if (!partOfSelection) selectOnly(clicked);
  return menu;
}

void G::mouseDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || event->type() != ns::Event::Type::leftMouseDown) {
    ns::CollectionView::mouseDown(event);
    return;
  }
  const auto clicked = indexPathForEvent(event);
  const auto flags = event->modifierFlags();
  // The superclass decides how these keys change a multiple selection; in single selection they
  // are ignored and the press goes on below.
  if (allowsMultipleSelection() && (flags & (ns::Event::command | ns::Event::shift))) {
    ns::CollectionView::mouseDown(event);
    return;
  }
  if (flags & ns::Event::control) {
    if (const auto menu = menuForEvent(event))
      ns::Menu::popUpContextMenu(menu, event, std::static_pointer_cast<ns::View>(self()), nullptr);
    return;
  }
  if (clicked) selectOnly(clicked);
  ns::CollectionView::mouseDown(event);
}

void G::mouseUp(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  // Real events carry device-dependent bits below the modifier keys' own; only the keys count.
  const bool leftUp = event && event->type() == ns::Event::Type::leftMouseUp;
  const bool noModifier = event && (event->modifierFlags() & ns::Event::deviceIndependentFlagsMask) == 0;
  // In single selection a left release goes on even with Shift held; in multiple selection only a
  // release without modifiers does.
  if (!(leftUp && !allowsMultipleSelection()) && !noModifier) {
    ns::CollectionView::mouseUp(event);
    return;
  }
  const auto clicked = indexPathForEvent(event);
  // Read before the superclass runs, so the test sees the selection as the press left it.
  const auto selection = selectedIndexPaths();
  const bool counts = clicked && selection.size() == 1 && *selection.front() == *clicked;
  ns::CollectionView::mouseUp(event);
  if (!counts) return;
  if (const auto listener = std::dynamic_pointer_cast<VXOverviewCollectionViewDelegate>(delegate()))
    listener->collectionViewDidClickItemAtIndexPath(std::static_pointer_cast<G>(self()), clicked);
}
