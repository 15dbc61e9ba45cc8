/*
 * Keeps a tab view's items, its selection and its one visible subview in step, and registers the
 * class with the Objective-C runtime. Adding and removing items both go through selectTabViewItem
 * when the selection has to change, so views are swapped in one place. The selection is held as a
 * reference to the item and not as an index, so it survives changes in the order of the list.
 */
#include "Platform/AppKit/TabView.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(TabView, "NSTabView",
           .alloc = objc::allocate<TabView>,
           .superclass = "NSView",
           .instanceMethods = {
               {"tabViewItems", &TabView::tabViewItems},
               {"numberOfTabViewItems", &TabView::numberOfTabViewItems},
               {"addTabViewItem:", &TabView::addTabViewItem},
               {"selectedTabViewItem", &TabView::selectedTabViewItem},
               {"selectTabViewItem:", &TabView::selectTabViewItem},
               {"selectTabViewItemAtIndex:", &TabView::selectTabViewItemAtIndex},
               {"removeTabViewItem:", &TabView::removeTabViewItem},
               {"indexOfTabViewItem:", &TabView::indexOfTabViewItem},
               {"tabViewItemAtIndex:", &TabView::tabViewItemAtIndex},
           });

void TabView::addTabViewItem(const objc::Ref<TabViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  // Adding the same item twice is ignored, so each item has a single index.
  if (!item || std::ranges::find(items_, item) != items_.end()) return;
  items_.push_back(item);
  if (!selected_) selectTabViewItem(item);
}

void TabView::selectTabViewItem(const objc::Ref<TabViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  // Selecting the current item again stops here, which leaves its view's frame and place
  // untouched.
  if (!item || std::ranges::find(items_, item) == items_.end() || item == selected_) return;
  if (selected_ && selected_->view()) selected_->view()->removeFromSuperview();
  selected_ = item;
  if (const auto& view = item->view()) {
    // The frame is set only at the moment of selection. An item without a view can be selected too
    // and leaves the tab view empty.
    view->setFrame({{0, 0}, frame().size});
    addSubview(view);
  }
}

void TabView::selectTabViewItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  if (const auto item = tabViewItemAtIndex(index)) selectTabViewItem(item);
}

void TabView::removeTabViewItem(const objc::Ref<TabViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  const auto found = std::ranges::find(items_, item);
  if (!item || found == items_.end()) return;
  items_.erase(found);
  // Removing an item that is not selected changes no view.
  if (item != selected_) return;
  if (item->view()) item->view()->removeFromSuperview();
  // Cleared first, so that removing the last item leaves no selection and the next selection has
  // no old view to take out.
  selected_.reset();
  if (!items_.empty()) selectTabViewItem(items_.front());
}

std::int64_t TabView::indexOfTabViewItem(const objc::Ref<TabViewItem>& item) const {
  NS_MAIN_THREAD_ONLY();
  const auto found = std::ranges::find(items_, item);
  return !item || found == items_.end() ? -1 : found - items_.begin();
}

objc::Ref<TabViewItem> TabView::tabViewItemAtIndex(std::int64_t index) const {
  NS_MAIN_THREAD_ONLY();
  if (index < 0 || index >= numberOfTabViewItems()) return nullptr;
  return items_[static_cast<std::size_t>(index)];
}

}  // namespace ns
