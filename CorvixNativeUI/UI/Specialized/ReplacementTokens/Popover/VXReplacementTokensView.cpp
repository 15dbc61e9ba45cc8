// The interface file "VXReplacementTokensView": the token outline in a scroll view, with the cells
// of a token, of a token with its image and of a separator.

#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensViewController.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"

namespace {

using V = VXReplacementTokensViewController;

// The text field ends at 256 in both layouts, 4 short of the cell's width. Without an image it
// starts at 4 and is 252 wide; with one it starts at 24, just after the image that spans 4 to 20,
// and is 232 wide.
objc::Ref<ns::View> makeDataCell(bool withImage) {
  auto cell = ns::TableCellView::make({0, 0, 260, 22});
  double x = 4;
  if (withImage) {
    auto image = ns::ImageView::make({4, 3, 16, 16});
    cell->addSubview(image);
    // Adding a subview is not enough: viewForItem reaches the image and the label through the
    // cell's imageView and textField.
    cell->setImageView(image);
    x = 24;
  }
  auto field = ns::TextField::makeLabel("");
  field->setFrame({x, 3, 256 - x, 17});
  cell->addSubview(field);
  cell->setTextField(field);
  return cell;
}

// The height of 10 agrees with the row height the view controller gives separators.
objc::Ref<ns::View> makeSeparatorCell() {
  auto cell = ns::TableCellView::make({0, 0, 260, 10});
  cell->addSubview(ns::Box::make({4, 4, 252, 1}));
  return cell;
}

objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<V>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 280, 320});
  auto scroll = ns::ScrollView::make({0, 0, 280, 320});
  auto outline = VXReplacementTokensOutlineView::make({0, 0, 280, 0});
  outline->addTableColumn(ns::TableColumn::make("Token"));
  outline->registerViewPrototype(V::dataCellIdentifier, [] { return makeDataCell(false); });
  outline->registerViewPrototype(V::dataCellWithImageIdentifier, [] { return makeDataCell(true); });
  outline->registerViewPrototype(V::separatorIdentifier, makeSeparatorCell);
  scroll->setDocumentView(outline);
  view->addSubview(scroll);
  // The owner must have its outline before viewDidLoad, which wires up nothing without one.
  owner->setOutlineView(outline);
  return view;
}

// Runs during static initialisation, so the name is registered before a controller asks for it.
const bool added = ns::InterfaceBuilders::addView(V::interfaceFileName, build);

}  // namespace
