/*
 * Tests the grid by itself, with a small data source in place of the picker. The source supplies
 * three cells and, being the delegate as well, records the item of each reported click. Mouse
 * events are sent by selector at points taken from the laid-out cells, so layout must come before
 * any click.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerCollectionView.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// The grid's data source and delegate: one section of three cells; records the clicks.
class PickerGridSource final : public objc::Object, public VXColorPickerCollectionViewDelegate {
 public:
  OBJC_OBJECT
  void colorPickerCollectionViewDidClickOnIndexPath(const objc::Ref<VXColorPickerCollectionView>&,
                                                    const objc::Ref<ns::IndexPath>& indexPath) override {
    clicks.push_back(indexPath->item());
  }
  std::vector<std::int64_t> clicks;
};

// The data source methods exist only as registered selectors, through which the collection view
// asks for its counts and items.
OBJC_CLASS(PickerGridSource, "VXColorPickerCollectionViewTestsSource",
           .instanceMethods = {
               {"numberOfSectionsInCollectionView:", [](PickerGridSource&, const objc::Value&) { return std::int64_t{1}; }},
               {"collectionView:numberOfItemsInSection:",
                [](PickerGridSource&, const objc::Value&, std::int64_t) { return std::int64_t{3}; }},
               {"collectionView:itemForRepresentedObjectAtIndexPath:",
                [](PickerGridSource&, const objc::Ref<ns::CollectionView>& view, const objc::Ref<ns::IndexPath>& path) {
                  // Relies on SetUp() having registered the item class under the same identifier.
                  return view->makeItem("CELL", path);
                }},
           });

namespace {

using objc::Ref;

class VXColorPickerCollectionViewTests : public ::testing::Test {
 protected:
  // The layout, item class and data source are all in place before reloadData(), which asks for
  // the cells; layoutItems() then gives them the frames that centre() reads.
  void SetUp() override {
    window_->contentView()->addSubview(grid_);
    const auto layout = ns::CollectionViewFlowLayout::make();
    layout->setItemSize({40, 40});
    layout->setSectionInset({10, 10, 10, 10});
    grid_->setCollectionViewLayout(layout);
    grid_->registerClass(&VXColorPickerViewItem::runtimeClass(), "CELL");
    grid_->setSelectable(true);
    grid_->setDataSource(source_);
    grid_->setDelegate(source_);
    grid_->reloadData();
    grid_->layoutItems();
  }
  ns::Point centre(std::int64_t index) {
    const auto frame = grid_->frameForItemAtIndexPath(ns::IndexPath::make(index, 0));
    return {frame.midX(), frame.midY()};
  }
  // The point is in the grid's coordinates and is converted to the window's, the form in which the
  // grid expects an event's location.
  void send(const char* selector, ns::Event::Type type, ns::Point point) {
    ns::Event::Fields fields;
    fields.type = type;
    fields.window = window_;
    fields.locationInWindow = grid_->convertPointToView(point, nullptr);
    fields.clickCount = 1;
    objc::send(objc::Value(grid_), selector, ns::Event::make(std::move(fields)));
  }
  void click(ns::Point down, ns::Point up) {
    send("mouseDown:", ns::Event::Type::leftMouseDown, down);
    send("mouseUp:", ns::Event::Type::leftMouseUp, up);
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 300, 200});
  Ref<VXColorPickerCollectionView> grid_ = VXColorPickerCollectionView::make({0, 0, 300, 200});
  Ref<PickerGridSource> source_ = std::make_shared<PickerGridSource>();
};

TEST_F(VXColorPickerCollectionViewTests, AClickOnOneItemIsToldEvenWhenItIsAlreadySelected) {
  click(centre(1), centre(1));
  EXPECT_EQ(source_->clicks, (std::vector<std::int64_t>{1}));
  ASSERT_EQ(grid_->selectedIndexPaths().size(), 1u);
  EXPECT_EQ(grid_->selectedIndexPaths()[0]->item(), 1);
  // The second click leaves the selection unchanged, so only the press and release tracking can
  // report it.
  click(centre(1), centre(1));
  EXPECT_EQ(source_->clicks, (std::vector<std::int64_t>{1, 1}));

  // Pressing on item 0 and releasing on item 2 is a drag, not a click.
  click(centre(0), centre(2));
  EXPECT_EQ(source_->clicks.size(), 2u) << "released over another item";
  // The 10-point inset ends the cell area at x = 290, so (295, 195) lies on no item. The path
  // remembered from the previous press must be gone.
  send("mouseDown:", ns::Event::Type::leftMouseDown, {295, 195});
  EXPECT_EQ(grid_->indexPathWhenMouseWentDown(), nullptr);
  send("mouseUp:", ns::Event::Type::leftMouseUp, {295, 195});
  // Nil events must be ignored without a crash or a click.
  objc::send(objc::Value(grid_), "mouseDown:", objc::Value());
  objc::send(objc::Value(grid_), "mouseUp:", objc::Value());
  EXPECT_EQ(source_->clicks.size(), 2u);
}

TEST_F(VXColorPickerCollectionViewTests, AnAppearanceChangeKeepsTheSelectionAndRedrawsTheRing) {
  click(centre(2), centre(2));
  // Set on the window, so the change has to travel down to the grid, which then reloads.
  window_->setAppearance(ns::Appearance::darkAqua());
  ASSERT_EQ(grid_->selectedIndexPaths().size(), 1u);
  EXPECT_EQ(grid_->selectedIndexPaths()[0]->item(), 2);
  // Fetched after the change, because the reload may have replaced the item. The white border
  // shows that its ring was drawn again for dark.
  const auto item = std::dynamic_pointer_cast<VXColorPickerViewItem>(grid_->itemAtIndexPath(ns::IndexPath::make(2, 0)));
  ASSERT_TRUE(item && item->isSelected());
  EXPECT_TRUE(item->view()->layer()->borderColor()->isEqual(objc::Value(ns::Color::white())));
}

}  // namespace
