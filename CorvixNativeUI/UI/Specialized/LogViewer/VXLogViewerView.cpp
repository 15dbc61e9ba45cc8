// The interface file "VXLogViewerView": the filter field, the entry count and the buttons on top,
// the five-column table of entries in a scroll view, and below it the caption and the placeholder
// that receives the detail pane. Each column has its cell view (a text field; the severity's has an
// image view too) and the sort key its header sorts by.

#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXLogViewerViewController;

// Both layouts end at the same right edge in a cell 200 wide: with an image the text runs from 20
// to 198, without one from 2 to 198. Besides being subviews, the parts are set as the cell's image
// view and text field, since the controller fills a cell through those two properties.
objc::Ref<ns::View> makeCell(bool withImage) {
  auto cell = ns::TableCellView::make({0, 0, 200, 17});
  if (withImage) {
    auto image = ns::ImageView::make({2, 1, 16, 16});
    cell->addSubview(image);
    cell->setImageView(image);
  }
  auto text = ns::TextField::makeLabel("");
  text->setFrame({withImage ? 20.0 : 2.0, 0, withImage ? 178.0 : 196.0, 17});
  cell->addSubview(text);
  cell->setTextField(text);
  return cell;
}

// The action is a selector name looked up at run time, so it has to match an entry in the
// controller's method table. A misspelt name still compiles.
objc::Ref<ns::Button> button(const objc::Ref<ns::View>& parent, const objc::Id& owner, const char* action,
                             ns::Rect frame) {
  auto control = ns::Button::make(frame);
  control->setTarget(owner);
  control->setAction(action);
  parent->addSubview(control);
  return control;
}

// Answers null when the owner is not this controller, since the outlets below are set through its
// typed setters. The controller holds its outlets weakly, so whatever is handed to it also has to
// be placed in the window's view tree, or it would be gone once this function returns.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 900, 640}, ns::Window::titled);
  const auto& content = window->contentView();

  auto search = ns::SearchField::make({20, 604, 240, 22});
  search->setTarget(ownerObject);
  search->setAction("searchFieldMain_action:");
  content->addSubview(search);
  owner->setSearchFieldMain(search);
  auto countLabel = ns::TextField::makeLabel("");
  countLabel->setFrame({270, 606, 120, 17});
  content->addSubview(countLabel);
  owner->setTextFieldNumberOfEntriesLabel(countLabel);
  auto count = ns::TextField::makeLabel("");
  count->setFrame({392, 606, 60, 17});
  content->addSubview(count);
  owner->setTextFieldNumberOfEntries(count);
  owner->setButtonOpenLog(button(content, ownerObject, "buttonOpenLog_action:", {460, 600, 90, 28}));
  owner->setButtonRevealInFinder(button(content, ownerObject, "buttonRevealInFinder_action:", {554, 600, 120, 28}));
  owner->setButtonClear(button(content, ownerObject, "buttonClear_action:", {678, 600, 70, 28}));
  auto autoRefresh = button(content, ownerObject, "checkBoxAutoRefresh_action:", {752, 604, 100, 18});
  autoRefresh->setButtonType(ns::ButtonType::switchButton);
  owner->setCheckBoxAutoRefresh(autoRefresh);
  owner->setButtonRefresh(button(content, ownerObject, "buttonRefresh_action:", {856, 600, 28, 28}));

  auto scroll = ns::ScrollView::make({20, 330, 860, 260});
  scroll->setHasVerticalScroller(true);
  auto table = ns::TableView::make({0, 0, 860, 0});
  // Pairs each outlet setter with its column's keys, so that one loop can build all five. The
  // widths add up to the table's own: 110 + 170 + 160 + 140 + 280 = 860.
  const struct {
    void (C::*outlet)(const objc::Ref<ns::TableColumn>&);
    C::ColumnKeys keys;
    double width;
  } columns[] = {
      {&C::setTableColumnSeverity, C::severityKeys, 110},
      {&C::setTableColumnTimeStamp, C::timeStampKeys, 170},
      {&C::setTableColumnItemName, C::itemNameKeys, 160},
      {&C::setTableColumnAction, C::actionKeys, 140},
      {&C::setTableColumnMessage, C::messageKeys, 280},
  };
  for (const auto& column : columns) {
    // The same identifier names the column and, below, its cell prototype. The controller asks for
    // cells by it, so both sides take it from the shared keys.
    auto made = ns::TableColumn::make(column.keys.cellIdentifier);
    made->setWidth(column.width);
    made->setSortDescriptorPrototype(ns::SortDescriptor::make(column.keys.sortKey, true));
    table->addTableColumn(made);
    ((*owner).*column.outlet)(made);
    // Comparing the member pointers singles out the severity column. The flag is captured by value
    // because the prototype is called long after this loop has ended.
    const bool withImage = column.outlet == &C::setTableColumnSeverity;
    table->registerViewPrototype(column.keys.cellIdentifier, [withImage] { return makeCell(withImage); });
  }
  table->setDataSource(ownerObject);
  table->setDelegate(ownerObject);
  scroll->setDocumentView(table);
  content->addSubview(scroll);
  owner->setTableViewLogs(table);

  auto details = ns::TextField::makeLabel("");
  details->setFrame({20, 304, 200, 17});
  content->addSubview(details);
  owner->setTextFieldDetails(details);
  auto placeholder = ns::View::make({20, 10, 860, 288});
  content->addSubview(placeholder);
  owner->setPlaceholderViewDetails(placeholder);
  return window;
}

// The constant exists to run the registration during static initialisation, so that the interface
// can be found by its name later.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
