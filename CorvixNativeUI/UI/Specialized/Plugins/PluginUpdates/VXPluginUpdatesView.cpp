// The interface file "VXPluginUpdatesView": a one-column outline in a scroll view filling the view,
// with the header cell "HeaderCell" (icon, name, incompatibility mark) and the plain cell
// "DetailsCell" that takes a detail row's view.

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesTableCellView.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXPluginUpdatesViewController;

// viewForItem fills a header row through the cell's image view, text field and warning mark and
// passes over one that is null, so each subview is also set as the matching property. The cell
// holds the mark only weakly; being a subview is what keeps it alive.
objc::Ref<ns::View> makeHeaderCell() {
  auto cell = VXPluginUpdatesTableCellView::make({0, 0, 560, C::headerRowHeight});
  auto icon = ns::ImageView::make({4, 2, 20, 20});
  cell->addSubview(icon);
  cell->setImageView(icon);
  auto name = ns::TextField::makeLabel("");
  name->setFrame({30, 3, 480, 18});
  name->setAutoresizingMask(vx_autoresizingMaskAll);
  cell->addSubview(name);
  cell->setTextField(name);
  auto warning = ns::ImageView::make({536, 4, 16, 16});
  cell->addSubview(warning);
  cell->setImageViewWarning(warning);
  cell->awakeFromNib();
  return cell;
}

// Starts out empty; viewForItem puts the row controller's view in and first removes what a reused
// cell still holds.
objc::Ref<ns::View> makeDetailCell() {
  auto cell = ns::TableCellView::make({0, 0, 560, C::detailsRowHeight});
  cell->awakeFromNib();
  return cell;
}

// An owner of another class gets no view, since the outline could not be handed to it.
objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 560, 240});
  auto scroll = ns::ScrollView::make({0, 0, 560, 240});
  scroll->setAutoresizingMask(vx_autoresizingMaskAll);
  auto outline = ns::OutlineView::make({0, 0, 560, 0});
  outline->addTableColumn(ns::TableColumn::make("Update"));
  outline->setRowHeight(C::headerRowHeight);
  outline->registerViewPrototype(C::headerCellIdentifier, makeHeaderCell);
  outline->registerViewPrototype(C::detailCellIdentifier, makeDetailCell);
  scroll->setDocumentView(outline);
  view->addSubview(scroll);
  // The owner keeps the outline weakly, so it lives through the scroll view in the returned view.
  // It must be set here, before viewDidLoad reads it back.
  owner->setOutlineView(outline);
  return view;
}

// Initializing this constant registers the builder under the name that the controller's nibName()
// returns.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
