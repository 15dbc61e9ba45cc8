/*
 * Builds the window that shows a combo box's entries and the table inside it. make nests the table
 * in a scroll view and the scroll view in a borderless window, then connects the given source and
 * delegate. When the table needs a row, it asks the source for the value, puts it in a label and
 * lets the delegate adjust the label's cell.
 */
#include "Platform/AppKit/ComboBoxWindow.h"

#include <algorithm>

#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// The list's table draws each row as a text field cell holding its data source's value, shown to the
// delegate first (tableView:willDisplayCell:forTableColumn:row:), and takes each row's height
// from the delegate's tableView:heightOfRow:.
class ComboBoxListTableView final : public TableView {
 public:
  using TableView::TableView;

 protected:
  objc::Ref<View> viewFromDelegate(std::int64_t column, std::int64_t row) override {
    auto field = TextField::makeLabel("");
    const auto& columns = tableColumns();
    // A column index past the table's columns is passed on as nil instead of reading beyond the
    // array.
    const objc::Value tableColumn =
        column < static_cast<std::int64_t>(columns.size()) ? objc::Value(columns[static_cast<std::size_t>(column)]) : objc::Value();
    const objc::Value source(dataSource());
    if (!source.isNil() && objc::respondsToSelector(source, "tableView:objectValueForTableColumn:row:")) {
      const auto value = objc::send<objc::Value>(source, "tableView:objectValueForTableColumn:row:", objc::Value(self()),
                                                 tableColumn, row);
      if (const auto* text = value.string()) field->setStringValue(*text);
    }
    const objc::Value d(delegate());
    if (!d.isNil() && objc::respondsToSelector(d, "tableView:willDisplayCell:forTableColumn:row:")) {
      // Called after the value is set and before the label is returned, so the delegate sees the
      // row's text and its changes to the cell are the ones shown.
      objc::send<void>(d, "tableView:willDisplayCell:forTableColumn:row:", objc::Value(self()), objc::Value(field->cell()),
                       tableColumn, row);
    }
    return field;
  }
  double heightOfRow(std::int64_t row) override {
    const objc::Value d(delegate());
    // Without a delegate that gives heights, rows use the table's common height, which make sets
    // to 17.
    if (d.isNil() || !objc::respondsToSelector(d, "tableView:heightOfRow:")) return rowHeight();
    return objc::send<double>(d, "tableView:heightOfRow:", objc::Value(self()), row);
  }
};

}  // namespace

OBJC_CLASS(ComboBoxWindow, "NSComboBoxWindow", .superclass = "NSWindow");

objc::Ref<ComboBoxWindow> ComboBoxWindow::make(double width, std::int64_t visibleRows, const objc::Id& source,
                                                const objc::Id& delegate) {
  NS_MAIN_THREAD_ONLY();
  // An empty list still gets one row of height, and a negative width becomes 0. Five visible rows
  // give 5 * 17 = 85.
  const Rect content{0, 0, std::max(0.0, width), static_cast<double>(std::max<std::int64_t>(1, visibleRows)) * rowHeight};
  auto window = std::make_shared<ComboBoxWindow>();
  // Has to come before the views are added, since the content view they go into belongs to the
  // initialised window.
  window->initWithContentRect(content, borderless);
  window->scrollView_ = ScrollView::make(content);
  window->scrollView_->setHasVerticalScroller(true);
  window->tableView_ = std::make_shared<ComboBoxListTableView>(Rect{0, 0, content.width(), 0});
  window->tableView_->addTableColumn(TableColumn::make("NSComboBoxColumn"));
  // The same constant sizes the window, so a whole number of rows fits as long as the delegate
  // gives no heights of its own.
  window->tableView_->setRowHeight(rowHeight);
  window->tableView_->setDelegate(delegate);
  window->tableView_->setDataSource(source);
  window->scrollView_->setDocumentView(window->tableView_);
  window->contentView()->addSubview(window->scrollView_);
  return window;
}

}  // namespace ns
