#pragma once

#include <vector>

#include "Platform/AppKit/TabViewItem.h"

namespace ns {

// A view that shows one of its tabs at a time (NSTabView): the selected item's view fills it as its
// one subview. The first item added is selected.
class TabView : public View {
 public:
  using View::View;
  static objc::Ref<TabView> make(Rect frame = {}) { return std::make_shared<TabView>(frame); }
  OBJC_OBJECT

  const std::vector<objc::Ref<TabViewItem>>& tabViewItems() const { NS_MAIN_THREAD_ONLY(); return items_; }
  std::int64_t numberOfTabViewItems() const { NS_MAIN_THREAD_ONLY(); return std::int64_t(items_.size()); }
  void addTabViewItem(const objc::Ref<TabViewItem>& item);
  const objc::Ref<TabViewItem>& selectedTabViewItem() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  // An item of another tab view, or none, is ignored.
  void selectTabViewItem(const objc::Ref<TabViewItem>& item);
  // Nothing for an index outside the items.
  void selectTabViewItemAtIndex(std::int64_t index);
  // Takes the item and its view out; a selected item hands the selection to the first one left.
  void removeTabViewItem(const objc::Ref<TabViewItem>& item);
  // -1 for an item of another tab view.
  std::int64_t indexOfTabViewItem(const objc::Ref<TabViewItem>& item) const;
  // None for an index outside the items.
  objc::Ref<TabViewItem> tabViewItemAtIndex(std::int64_t index) const;

 private:
  std::vector<objc::Ref<TabViewItem>> items_;
  objc::Ref<TabViewItem> selected_;
};

}  // namespace ns
