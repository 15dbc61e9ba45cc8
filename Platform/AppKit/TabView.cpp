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
           });

void TabView::addTabViewItem(const objc::Ref<TabViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (!item || std::ranges::find(items_, item) != items_.end()) return;
  items_.push_back(item);
  if (!selected_) selectTabViewItem(item);
}

void TabView::selectTabViewItem(const objc::Ref<TabViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (!item || std::ranges::find(items_, item) == items_.end() || item == selected_) return;
  if (selected_ && selected_->view()) selected_->view()->removeFromSuperview();
  selected_ = item;
  if (const auto& view = item->view()) {
    view->setFrame({{0, 0}, frame().size});
    addSubview(view);
  }
}

}  // namespace ns
