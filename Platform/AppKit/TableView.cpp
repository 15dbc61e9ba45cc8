/*
 * Keeps a table's rows in step with its data source: the row count, the top of each row, the
 * cached row views and the selection. reloadData is the centre, asking for the count first and
 * deriving everything else from it. rowTops_ holds one entry more than there are rows, the last
 * being the total height, and both the row rectangles and the view's own height come from it.
 */
#include "Platform/AppKit/TableView.h"

#include <algorithm>
#include <cmath>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::ProtocolRegistration dataSourceProtocol{{
    .name = "NSTableViewDataSource",
    .selectors = {"numberOfRowsInTableView:", "tableView:sortDescriptorsDidChange:"},
}};

const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSTableViewDelegate",
    .selectors = {"tableView:heightOfRow:", "tableView:shouldSelectRow:", "tableViewSelectionDidChange:",
                  "tableView:viewForTableColumn:row:", "tableView:isGroupRow:", "tableView:shouldEditTableColumn:row:",
                  "tableView:sortDescriptorsDidChange:", "tableView:mouseDownInHeaderOfTableColumn:",
                  "tableView:didClickTableColumn:", "tableView:shouldTypeSelectForEvent:withCurrentSearchString:",
                  "tableView:typeSelectStringForTableColumn:row:"},
}};

}  // namespace

OBJC_CLASS(TableView, "NSTableView", .alloc = objc::allocate<TableView>, .superclass = "NSView",
           .instanceMethods = {
               {"dataSource", &TableView::dataSource},
               {"setDataSource:", &TableView::setDataSource},
               {"delegate", &TableView::delegate},
               {"setDelegate:", &TableView::setDelegate},
               {"reloadData", &TableView::reloadData},
               {"numberOfRows", &TableView::numberOfRows},
               {"rowHeight", &TableView::rowHeight},
               {"setRowHeight:", &TableView::setRowHeight},
               {"rectOfRow:", &TableView::rectOfRow},
               {"scrollRowToVisible:", &TableView::scrollRowToVisible},
           });

void TableView::setDataSource(const objc::Id& source) {
  NS_MAIN_THREAD_ONLY();
  dataSource_ = source;
  reloadData();
}

void TableView::reloadData() {
  NS_MAIN_THREAD_ONLY();
  ++reloads_;
  // A negative answer from the data source counts as no rows.
  rows_ = std::max<std::int64_t>(0, numberOfRowsFromDataSource());
  // Must follow the new count at once: rectOfRow checks against rows_ but indexes rowTops_, so the
  // two have to match.
  sizeToRows();
  // Every row is asked anew.
  for (auto& [row, views] : rowViews_) giveUpRowViews(views);
  rowViews_.clear();
  // Selected rows that still exist stay selected by number, whatever data they now show.
  std::erase_if(selectedRows_, [this](std::int64_t row) { return row >= rows_; });
  // If the current row is gone, the last one remaining in the selection replaces it, or -1 when
  // none is left.
  if (selectedRow_ >= rows_) selectedRow_ = selectedRows_.empty() ? -1 : *selectedRows_.rbegin();
  tile();
}

std::int64_t TableView::numberOfRowsFromDataSource() {
  const objc::Value source(dataSource());
  // The count is optional for a data source: without one, or without this method, the table is
  // empty.
  if (source.isNil() || !objc::respondsToSelector(source, "numberOfRowsInTableView:")) return 0;
  return objc::send<std::int64_t>(source, "numberOfRowsInTableView:", objc::Value(self()));
}

void TableView::setRowHeight(double height) {
  NS_MAIN_THREAD_ONLY();
  if (!std::isfinite(height) || height < 1) return;
  rowHeight_ = height;
  // Rows are measured again, as those without a usable height of their own fall back on
  // rowHeight_. The data source is not asked for a new count.
  sizeToRows();
}

Rect TableView::rectOfRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= rows_) return {};
  const auto index = static_cast<std::size_t>(row);
  // The height is the distance to the next top: with tops 0, 20, 50, row 1 starts at 20 and is 30
  // high. The extra last entry makes this work for the final row too.
  return {0, rowTops_[index], bounds().width(), rowTops_[index + 1] - rowTops_[index]};
}

void TableView::scrollRowToVisible(std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  scrollRectToVisible(rectOfRow(row));
}

void TableView::sizeToRows() {
  rowTops_.assign(1, 0);
  for (std::int64_t row = 0; row < rows_; ++row) {
    const double height = heightOfRow(row);
    // A height that is zero, negative or not finite is replaced by the standard one, so the tops
    // always increase.
    rowTops_.push_back(rowTops_.back() + (std::isfinite(height) && height > 0 ? height : rowHeight_));
  }
  // Only the height follows the rows; with none it becomes 0, and the width is kept.
  setFrameSize({frame().size.width, rowTops_.back()});
}

}  // namespace ns
