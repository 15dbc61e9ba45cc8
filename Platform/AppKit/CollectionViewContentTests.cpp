/*
 * Tests the content form of the collection view: items made from a prototype, selection by index
 * and scrolling to a rectangle. The fixture builds a window, scroll view, collection view and flow
 * layout and fills in five entries, so each test starts with its items made. Many calls go through
 * objc::send rather than straight to C++, which also exercises the registered selectors and the
 * conversion of their arguments. ContentItem counts the calls it receives, and the tests read
 * those counts to tell an item that was left alone from one that was told the same state again.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// An item that records what it was told.
class ContentItem final : public CollectionViewItem {
 public:
  OBJC_OBJECT
  void setSelected(bool selected) override {
    // Counted even when the state stays the same, so a needless call shows up in the test.
    ++selectionCalls;
    CollectionViewItem::setSelected(selected);
  }
  void viewDidLoad() override { ++loads; }
  int selectionCalls = 0;
  int loads = 0;
};

// The class needs its own allocator because the collection view makes items by allocating from the
// prototype's class.
OBJC_CLASS(ContentItem, "CollectionViewContentTestsItem", .alloc = objc::allocate<ContentItem>,
           .superclass = "NSCollectionViewItem");

namespace {

// Null when there is no item at the index or when it is not a ContentItem.
objc::Ref<ContentItem> itemAt(CollectionView& view, std::int64_t index) {
  return std::dynamic_pointer_cast<ContentItem>(view.itemAtIndex(index));
}

// Five entries of 80 × 50 items in a 300-point-wide grid inside a 100-point-high scroll view.
class CollectionViewContentTests : public ::testing::Test {
 protected:
  // The prototype is set before the content, so the content form already applies when setContent:
  // runs and the items are made there.
  CollectionViewContentTests() {
    const auto layout = CollectionViewFlowLayout::make();
    layout->setItemSize({80, 50});
    view_->setCollectionViewLayout(layout);
    scroll_->setDocumentView(view_);
    window_->setContentView(scroll_);
    view_->setItemPrototype(std::make_shared<ContentItem>());
    objc::send(objc::Value(view_), "setContent:", objc::Array{"a", "b", "c", "d", "e"});
  }

  objc::Ref<Window> window_ = Window::make({0, 0, 300, 100});
  objc::Ref<ScrollView> scroll_ = ScrollView::make({0, 0, 300, 100});
  objc::Ref<CollectionView> view_ = CollectionView::make({0, 0, 300, 100});
};

TEST_F(CollectionViewContentTests, EachEntryGetsANewItemOfThePrototypesClassWithItsViewAndEntry) {
  ASSERT_EQ(view_->numberOfItemsInSection(0), 5);
  // The set starts with the prototype, so five new items bring it to 6. An item used twice, or the
  // prototype handed out as an item, would leave it smaller.
  std::set<CollectionViewItem*> distinct{view_->itemPrototype().get()};
  for (std::int64_t index = 0; index < 5; ++index) {
    const auto item = itemAt(*view_, index);
    ASSERT_TRUE(item) << index;
    EXPECT_EQ(item->loads, 1);
    EXPECT_EQ(*item->representedObject().string(), std::string(1, char('a' + index)));
    EXPECT_EQ(item->view()->superview(), view_);
    distinct.insert(item.get());
  }
  EXPECT_EQ(distinct.size(), 6u) << "never the prototype itself";
  // Items start at x = 0, 90 and 180. A fourth at 270 would end at 350, past the width of 300, so
  // indexes 3 and 4 share the second row.
  EXPECT_EQ(view_->frameForItemAtIndex(4).origin.y, view_->frameForItemAtIndex(3).origin.y) << "wrapped to a second row";
  EXPECT_FALSE(view_->itemAtIndex(5));
  EXPECT_FALSE(view_->itemAtIndex(-1));
  EXPECT_EQ(view_->frameForItemAtIndex(9), Rect{});

  objc::send(objc::Value(view_), "setContent:", objc::Array{"z"});
  EXPECT_EQ(view_->numberOfItemsInSection(0), 1);
  EXPECT_EQ(*view_->itemAtIndex(0)->representedObject().string(), "z");
  objc::send(objc::Value(view_), "setContent:", objc::Value());
  EXPECT_EQ(view_->numberOfItemsInSection(0), 0);
}

TEST_F(CollectionViewContentTests, SelectionIndexesTellOnlyTheItemsWhoseMembershipChanged) {
  const objc::Value view(view_);
  objc::send(view, "setSelectionIndexes:", IndexSet::make(std::set<std::int64_t>{1, 3}));
  const auto selected = objc::send<objc::Ref<IndexSet>>(view, "selectionIndexes");
  EXPECT_EQ(selected->indexes(), (std::set<std::int64_t>{1, 3}));
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(selected), "count"), 2u);
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(selected), "firstIndex"), 1);
  EXPECT_TRUE(objc::send<bool>(objc::Value(selected), "containsIndex:", std::int64_t{3}));

  objc::send(view, "setSelectionIndexes:", IndexSet::make(std::set<std::int64_t>{3, 4, 17}));
  EXPECT_EQ(view_->selectionIndexes()->indexes(), (std::set<std::int64_t>{3, 4})) << "out of range dropped";
  // Selecting {1, 3} tells items 1 and 3 once each. Moving to {3, 4} tells 1 again, to deselect,
  // and 4 for the first time, while 3 stays selected and hears nothing.
  const int expected[] = {0, 2, 0, 1, 1};
  for (std::int64_t index = 0; index < 5; ++index) EXPECT_EQ(itemAt(*view_, index)->selectionCalls, expected[index]) << index;
  EXPECT_TRUE(itemAt(*view_, 3)->isSelected());

  objc::send(view, "setSelectionIndexes:", objc::send(objc::Value(objc::getClass("NSIndexSet")), "indexSet"));
  EXPECT_EQ(view_->selectionIndexes()->firstIndex(), IndexSet::notFound);
  EXPECT_FALSE(itemAt(*view_, 4)->isSelected());
}

TEST_F(CollectionViewContentTests, ScrollingToARectangleIsRecordedAndAnEmptyOneShowsItsPoint) {
  EXPECT_FALSE(view_->lastRectScrolledToVisible());
  objc::send(objc::Value(view_), "scrollRectToVisible:", view_->frameForItemAtIndex(4));
  EXPECT_EQ(view_->lastRectScrolledToVisible(), view_->frameForItemAtIndex(4));
  // The second row runs from y = 60 to 110, below the 100 points that the scroll view shows, so it
  // must scroll.
  EXPECT_GT(scroll_->contentView()->bounds().origin.y, 0) << "the second row shown";
  // The empty rectangle is recorded unchanged, though the view scrolls to a 1 × 1 area at the
  // origin.
  view_->scrollRectToVisible({});
  EXPECT_EQ(view_->lastRectScrolledToVisible(), Rect{});
  EXPECT_EQ(scroll_->contentView()->bounds().origin.y, 0) << "back at the top";
}

}  // namespace
}  // namespace ns
