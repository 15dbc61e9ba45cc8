// The interface file "VXComputerPickerView": two tabs. Bonjour: the header image and text, the
// search field (it acts as the user types), the four-column list in a scroll view, and the spinner
// with its "Loading…" label over it. Custom: the header image and text above a scrolling text view.

#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXComputerPickerViewController;

// Makes one reusable list cell. The label is added as a subview so that it is drawn, and also set
// as the cell's text field, because the controller writes the row's text through textField().
objc::Ref<ns::View> makeCell() {
  auto cell = ns::TableCellView::make({0, 0, 160, 17});
  auto text = ns::TextField::makeLabel("");
  text->setFrame({2, 0, 156, 17});
  cell->addSubview(text);
  cell->setTextField(text);
  return cell;
}

// Builds the tab and hands each control to the matching outlet of the owner. The controller
// reaches its outlets through weak references, so it is the view hierarchy that keeps them alive:
// a control that is not added to a parent would be gone once this function returns.
objc::Ref<ns::View> bonjourTab(const objc::Ref<C>& owner, const objc::Id& ownerObject) {
  auto view = ns::View::make({0, 0, 480, 330});
  auto image = ns::ImageView::make({16, 278, 40, 40});
  view->addSubview(image);
  owner->setImageViewBonjourHeader(image);
  auto header = ns::TextField::makeLabel("");
  header->setFrame({64, 278, 400, 40});
  header->textFieldCell()->setWraps(true);
  view->addSubview(header);
  owner->setTextFieldBonjourHeader(header);
  auto search = ns::SearchField::make({16, 244, 448, 22});
  search->setTarget(ownerObject);
  // The selector has to match the name the controller registers; the delegate set next brings in
  // the keystroke notifications as well.
  search->setAction("searchFieldBonjour_action:");
  search->setDelegate(ownerObject);
  view->addSubview(search);
  owner->setSearchFieldBonjour(search);

  auto scroll = ns::ScrollView::make({16, 16, 448, 220});
  scroll->setHasVerticalScroller(true);
  auto table = ns::TableView::make({0, 0, 448, 0});
  // Only the target is set here. The double-click action, the data source and the delegate follow
  // in the controller's setUpBonjour.
  table->setTarget(ownerObject);
  for (const auto& column : C::columns()) {
    table->addTableColumn(ns::TableColumn::make(column.identifier));
    // The controller later asks the table for cells by this identifier, so each column needs its
    // prototype registered. Titles and widths are not set here but when the view loads.
    table->registerViewPrototype(column.cellIdentifier, makeCell);
  }
  scroll->setDocumentView(table);
  view->addSubview(scroll);
  owner->setTableViewBonjour(table);
  // The spinner's middle is at 110 + 16 = 126, level with the middle of the list at 16 + 110, and
  // the label beside it is centred at about the same height.
  auto spinner = ns::ProgressIndicator::make({200, 110, 32, 32});
  spinner->setStyle(ns::ProgressIndicator::Style::spinning);
  view->addSubview(spinner);
  owner->setProgressIndicatorBonjour(spinner);
  auto loading = ns::TextField::makeLabel("");
  loading->setFrame({240, 118, 120, 17});
  view->addSubview(loading);
  owner->setTextFieldBonjourProgressLabel(loading);
  return view;
}

objc::Ref<ns::View> customTab(const objc::Ref<C>& owner) {
  auto view = ns::View::make({0, 0, 480, 330});
  auto image = ns::ImageView::make({16, 278, 40, 40});
  view->addSubview(image);
  owner->setImageViewCustomHeader(image);
  auto header = ns::TextField::makeLabel("");
  header->setFrame({64, 270, 400, 48});
  header->textFieldCell()->setWraps(true);
  view->addSubview(header);
  owner->setTextFieldCustomHeader(header);
  auto scroll = ns::ScrollView::make({16, 16, 448, 246});
  scroll->setHasVerticalScroller(true);
  auto text = ns::TextView::make({0, 0, 448, 246});
  scroll->setDocumentView(text);
  view->addSubview(scroll);
  owner->setTextViewCustom(text);
  return view;
}

// Returns null for an owner of another class. Both tabs are always built; the controller removes
// those its settings switch off, which is why the tab view and both items are handed over too.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 500, 370}, ns::Window::titled);
  auto tabs = ns::TabView::make({10, 10, 480, 350});
  auto bonjour = ns::TabViewItem::make(objc::Value("Bonjour"));
  bonjour->setView(bonjourTab(owner, ownerObject));
  auto custom = ns::TabViewItem::make(objc::Value("Custom"));
  custom->setView(customTab(owner));
  tabs->addTabViewItem(bonjour);
  tabs->addTabViewItem(custom);
  window->contentView()->addSubview(tabs);
  owner->setTabView(tabs);
  owner->setTabViewItemBonjour(bonjour);
  owner->setTabViewItemCustom(custom);
  return window;
}

// Initializing this constant runs the registration at program start-up; its value is not read.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
