/*
 * Exercises the tab view through both C++ calls and Objective-C messages, mixing them on the same
 * object so that the two routes must agree. The tests watch three things together: the list of
 * items, the selected item, and the subviews, which must hold just the selected item's view.
 */
#include "Platform/AppKit/TabView.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(TabViewTests, TheSelectedItemsViewIsTheOneSubview) {
  const auto tabs = TabView::make({0, 0, 200, 100});
  const auto first = TabViewItem::make(objc::Value("first"));
  const auto second = TabViewItem::make(objc::Value("second"));
  first->setView(View::make());
  second->setView(View::make());
  tabs->addTabViewItem(first);
  objc::send(objc::Value(tabs), "addTabViewItem:", second);
  // A second add of the same item must not count, so the number stays at 2.
  tabs->addTabViewItem(first);
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(tabs), "numberOfTabViewItems"), 2);
  EXPECT_EQ(tabs->selectedTabViewItem(), first);
  EXPECT_EQ(tabs->subviews(), std::vector<objc::Ref<View>>{first->view()});
  // The view was made without a frame, so this size can only come from being selected.
  EXPECT_EQ(first->view()->frame(), (Rect{0, 0, 200, 100}));

  tabs->selectTabViewItem(second);
  EXPECT_EQ(tabs->subviews(), std::vector<objc::Ref<View>>{second->view()});
  // An item of no tab view, or none, changes nothing.
  tabs->selectTabViewItem(TabViewItem::make(objc::Value("stranger")));
  tabs->selectTabViewItem(nullptr);
  EXPECT_EQ(tabs->selectedTabViewItem(), second);
}

TEST(TabViewTests, RemovingTheSelectedItemSelectsTheFirstLeft) {
  const auto tabs = TabView::make({0, 0, 200, 100});
  std::vector<objc::Ref<TabViewItem>> items;
  for (const char* name : {"a", "b", "c"}) {
    items.push_back(TabViewItem::make(objc::Value(name)));
    items.back()->setView(View::make());
    tabs->addTabViewItem(items.back());
  }
  objc::send(objc::Value(tabs), "selectTabViewItemAtIndex:", 2);
  EXPECT_EQ(tabs->selectedTabViewItem(), items[2]);
  // With three items, 3 is the first index out of range and must leave the selection alone.
  tabs->selectTabViewItemAtIndex(3);
  EXPECT_EQ(tabs->selectedTabViewItem(), items[2]);
  EXPECT_EQ(tabs->indexOfTabViewItem(items[1]), 1);
  EXPECT_EQ(tabs->tabViewItemAtIndex(-1), nullptr);

  // Removing "b" moves the selected "c" from index 2 to 1, yet the selection must still be "c".
  tabs->removeTabViewItem(items[1]);
  EXPECT_EQ(tabs->selectedTabViewItem(), items[2]) << "another item's removal keeps the selection";
  EXPECT_EQ(tabs->indexOfTabViewItem(items[1]), -1);
  // Now the selected item itself goes, and "a", the only one left, takes over along with its view.
  objc::send(objc::Value(tabs), "removeTabViewItem:", items[2]);
  EXPECT_EQ(tabs->selectedTabViewItem(), items[0]);
  EXPECT_EQ(tabs->subviews(), std::vector<objc::Ref<View>>{items[0]->view()});
  // With no item left to take over, both the selection and the subviews must end up empty.
  tabs->removeTabViewItem(items[0]);
  EXPECT_EQ(tabs->selectedTabViewItem(), nullptr);
  EXPECT_TRUE(tabs->subviews().empty());
  EXPECT_EQ(tabs->numberOfTabViewItems(), 0);
}

}  // namespace
}  // namespace ns
