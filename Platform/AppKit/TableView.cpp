#include "Platform/AppKit/TableView.h"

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
  const objc::Value source(dataSource());
  ++reloads_;
  rows_ = 0;
  if (!source.isNil() && objc::respondsToSelector(source, "numberOfRowsInTableView:"))
    rows_ = std::max<std::int64_t>(0, objc::send<std::int64_t>(source, "numberOfRowsInTableView:", objc::Value(self())));
  sizeToRows();
  // Every row is asked anew.
  for (auto& [row, views] : rowViews_) giveUpRowViews(views);
  rowViews_.clear();
  if (selectedRow_ >= rows_) selectedRow_ = -1;
  tile();
}

void TableView::setRowHeight(double height) {
  NS_MAIN_THREAD_ONLY();
  if (!std::isfinite(height) || height < 1) return;
  rowHeight_ = height;
  sizeToRows();
}

Rect TableView::rectOfRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= rows_) return {};
  return {0, static_cast<double>(row) * rowHeight_, bounds().width(), rowHeight_};
}

void TableView::scrollRowToVisible(std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  scrollRectToVisible(rectOfRow(row));
}

void TableView::sizeToRows() {
  setFrameSize({frame().size.width, static_cast<double>(rows_) * rowHeight_});
}

}  // namespace ns
