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
  tabs->addTabViewItem(first);
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(tabs), "numberOfTabViewItems"), 2);
  EXPECT_EQ(tabs->selectedTabViewItem(), first);
  EXPECT_EQ(tabs->subviews(), std::vector<objc::Ref<View>>{first->view()});
  EXPECT_EQ(first->view()->frame(), (Rect{0, 0, 200, 100}));

  tabs->selectTabViewItem(second);
  EXPECT_EQ(tabs->subviews(), std::vector<objc::Ref<View>>{second->view()});
  // An item of no tab view, or none, changes nothing.
  tabs->selectTabViewItem(TabViewItem::make(objc::Value("stranger")));
  tabs->selectTabViewItem(nullptr);
  EXPECT_EQ(tabs->selectedTabViewItem(), second);
}

}  // namespace
}  // namespace ns
