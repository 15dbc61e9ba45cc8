// The colour picker's interface files: the grid in a scroll view ("VXColorPickerView"), the swatch
// cell, the labelled cell, the hidden cell and the section header. Swatches 20 points square, seven
// to a row of the 230-point grid.

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewController.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"

namespace {

using C = VXColorPickerViewController;

// The scroll insets (4 + 4) and section insets (8 + 8) leave 206 of the 230 points. Seven swatches
// take 7 * 20 + 6 * 8 = 188; an eighth would need 216.
constexpr double gridWidth = 230;
constexpr double gridHeight = 225;
constexpr double swatchSide = 20;
constexpr double labeledSwatchSide = 14;

// Nests the grid in a scroll view inside a plain view. An owner of another type gets no view,
// since it could not receive the grid.
objc::Ref<ns::View> buildGrid(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, gridWidth, gridHeight});
  auto scroll = ns::ScrollView::make({0, 0, gridWidth, gridHeight});
  scroll->setContentInsets({4, 4, 4, 4});
  auto grid = VXColorPickerCollectionView::make({0, 0, gridWidth, gridHeight});
  auto layout = ns::CollectionViewFlowLayout::make();
  layout->setItemSize({swatchSide, swatchSide});
  layout->setHeaderReferenceSize({gridWidth, 22});
  layout->setSectionInset({4, 8, 4, 8});
  layout->setMinimumInteritemSpacing(8);
  layout->setMinimumLineSpacing(8);
  grid->setCollectionViewLayout(layout);
  grid->setSelectable(true);
  scroll->setDocumentView(grid);
  view->addSubview(scroll);
  // The controller registers its cell files on this grid in viewDidLoad, so the grid must be
  // handed over before that runs.
  owner->setCollectionView(grid);
  return view;
}

// Shared by the plain and labelled cells. The swatch and label are set on the item as well as
// added to its view, because the controller reaches them through the item when it fills a cell.
template <class Item>
objc::Array buildSwatchItem(ns::Rect frame, ns::Rect swatchFrame, bool labeled) {
  const auto item = Item::make();
  item->setView(ns::View::make(frame));
  auto swatch = VXColorView::make(swatchFrame);
  item->view()->addSubview(swatch);
  item->setColorView(swatch);
  if (labeled) {
    auto label = ns::TextField::makeLabel("");
    // The label starts 6 points after the swatch and stops 4 short of the cell's edge. With a
    // swatch from 3 to 17 in a 200-point cell, x is 23 and the width is 200 - 17 - 10 = 173.
    label->setFrame({swatchFrame.maxX() + 6, 2, frame.width() - swatchFrame.maxX() - 10, 16});
    item->view()->addSubview(label);
    item->setTextField(label);
  }
  return {objc::Value(item)};
}

objc::Array buildItem(const objc::Id&) {
  return buildSwatchItem<VXColorPickerViewItem>({0, 0, swatchSide, swatchSide}, {3, 3, 14, 14}, false);
}

objc::Array buildLabeledItem(const objc::Id&) {
  return buildSwatchItem<VXColorPickerLabeledViewItem>({0, 0, 200, 20}, {3, 3, labeledSwatchSide, labeledSwatchSide},
                                                       true);
}

objc::Array buildHiddenItem(const objc::Id&) {
  const auto item = VXColorPickerHiddenViewItem::make();
  // The same size as the controller's hiddenSide, which sizeForItem returns for a disabled entry.
  item->setView(ns::View::make({0, 0, 0.1, 0.1}));
  return {objc::Value(item)};
}

objc::Ref<ns::View> buildHeader(const objc::Id&) {
  auto header = ns::View::make({0, 0, gridWidth, 22});
  auto label = ns::TextField::makeLabel("");
  label->setFrame({8, 2, gridWidth - 16, 17});
  // The controller writes the section title into the header's first subview, so the label has to
  // stay first.
  header->addSubview(label);
  return header;
}

// Runs during static initialisation. The && chain stops at the first registration that yields
// false, and the names after it are then not registered.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, buildGrid) &&
                   ns::InterfaceBuilders::addObjects(C::itemFileName, buildItem) &&
                   ns::InterfaceBuilders::addObjects(C::labeledItemFileName, buildLabeledItem) &&
                   ns::InterfaceBuilders::addObjects(C::hiddenItemFileName, buildHiddenItem) &&
                   ns::InterfaceBuilders::addView(C::headerFileName, buildHeader);

}  // namespace
