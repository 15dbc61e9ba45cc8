// The view-based rows of NSTableView: cell views of the rows in sight, their reuse by identifier,
// group rows across the table, and row selection through the delegate.

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::CategoryRegistration cellSelectors{{
    .className = "NSTableView",
    .instanceMethods =
        {
            {"tableColumns", &TableView::tableColumns},
            {"addTableColumn:", &TableView::addTableColumn},
            {"makeViewWithIdentifier:owner:",
             [](TableView& self, const std::optional<std::string>& identifier, const objc::Id& owner) {
               // The method takes its identifier as a plain string, so a nil identifier is
               // answered with nil here.
               return identifier ? self.makeViewWithIdentifier(*identifier, owner) : nullptr;
             }},
            {"viewAtColumn:row:makeIfNecessary:", &TableView::viewAtColumn},
            {"rowForView:", &TableView::rowForView},
            {"tile", &TableView::tile},
            {"selectedRow", &TableView::selectedRow},
            {"selectRow:", &TableView::selectRow},
        },
}};

}  // namespace

void TableView::addTableColumn(const objc::Ref<TableColumn>& column) {
  NS_MAIN_THREAD_ONLY();
  // Null and a column already present are ignored, so a column stands once in columns_; its place
  // there is the index the other methods use and decides where cellFrame puts it.
  if (column && std::find(columns_.begin(), columns_.end(), column) == columns_.end()) columns_.push_back(column);
}

void TableView::registerViewPrototype(const std::string& identifier, ViewMaker maker) {
  NS_MAIN_THREAD_ONLY();
  // Registering an identifier again replaces its maker; views already made from the former one
  // stay in use.
  prototypes_[identifier] = std::move(maker);
}

objc::Ref<View> TableView::makeViewWithIdentifier(const std::string& identifier, const objc::Id&) {
  NS_MAIN_THREAD_ONLY();
  if (auto waiting = reusable_.find(identifier); waiting != reusable_.end() && !waiting->second.empty()) {
    // The view given up last goes out first, and it is moved out of the list so that two rows
    // cannot get the same view. Title, state and the rest stay as the former row left them, unless
    // its own prepareForReuse changes them.
    auto view = std::move(waiting->second.back());
    waiting->second.pop_back();
    if (objc::respondsToSelector(objc::Value(view), "prepareForReuse")) objc::send(objc::Value(view), "prepareForReuse");
    return view;
  }
  const auto prototype = prototypes_.find(identifier);
  if (prototype == prototypes_.end() || !prototype->second) return nullptr;
  auto view = prototype->second();
  // The identifier is what giveUpRowViews files the view under later; without it a view leaving
  // sight would be dropped instead of waiting for reuse.
  if (view) view->setIdentifier(identifier);
  return view;
}

// A group row is asked once, without a column.
objc::Ref<View> TableView::viewFromDelegate(std::int64_t column, std::int64_t row) {
  const objc::Value delegate(this->delegate());
  if (delegate.isNil() || !objc::respondsToSelector(delegate, "tableView:viewForTableColumn:row:")) return nullptr;
  // The column is also nil when the table has no columns, since tile() still asks for column 0
  // then.
  const objc::Value tableColumn = !isGroupRow(row) && column < static_cast<std::int64_t>(columns_.size())
                                      ? objc::Value(columns_[static_cast<std::size_t>(column)])
                                      : objc::Value();
  return objc::send<objc::Ref<View>>(delegate, "tableView:viewForTableColumn:row:", objc::Value(self()), tableColumn, row);
}

bool TableView::isGroupRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= rows_) return false;
  const objc::Value delegate(this->delegate());
  return !delegate.isNil() && objc::respondsToSelector(delegate, "tableView:isGroupRow:") &&
         objc::send<objc::Value>(delegate, "tableView:isGroupRow:", objc::Value(self()), row).boolValue();
}

// Without a delegate, or with one that lacks the method, a row in range may be selected;
// isGroupRow answers false in the same case.
bool TableView::shouldSelectRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= rows_) return false;
  const objc::Value delegate(this->delegate());
  return delegate.isNil() || !objc::respondsToSelector(delegate, "tableView:shouldSelectRow:") ||
         objc::send<bool>(delegate, "tableView:shouldSelectRow:", objc::Value(self()), row);
}

Rect TableView::cellFrame(std::int64_t column, std::int64_t row) const {
  const Rect rowRect = rectOfRow(row);
  if (isGroupRow(row)) return rowRect;
  double x = 0;
  for (std::int64_t i = 0; i < column && i < static_cast<std::int64_t>(columns_.size()); ++i)
    x += columns_[static_cast<std::size_t>(i)]->width();
  // The last column runs to the row's right edge whatever its own width: with two columns of 100
  // in a table 300 wide, column 1 gets x 100 and width 200. When the columns before it already
  // fill the row, its width is 0. With no columns, column 0 counts as last, so columns_ is not
  // read.
  const bool last = column + 1 >= static_cast<std::int64_t>(columns_.size());
  const double width = last ? std::max(0.0, rowRect.width() - x) : columns_[static_cast<std::size_t>(column)]->width();
  return {x, rowRect.minY(), width, rowRect.height()};
}

// Takes a row's views out of the table and empties the list. Slots are null where the delegate
// made no view; a view without an identifier is let go, as nothing could ask for it again.
void TableView::giveUpRowViews(std::vector<objc::Ref<View>>& views) {
  for (auto& view : views) {
    if (!view) continue;
    view->removeFromSuperview();
    if (const auto& identifier = view->identifier()) reusable_[*identifier].push_back(view);
  }
  views.clear();
}

void TableView::tile() {
  NS_MAIN_THREAD_ONLY();
  const auto clip = std::dynamic_pointer_cast<ClipView>(superview());
  const Rect sight = clip ? clip->documentVisibleRect() : bounds();
  // An empty range: with no rows or no visible height, the first loop below gives up every row's
  // views and the second does not run.
  std::int64_t first = 0, last = -1;
  if (rows_ > 0 && sight.height() > 0) {
    const auto rowAt = [this](double y) {
      // Finds the last row whose top is at or above y. With rows of 20 the tops are 0, 20, 40 and
      // so on, so y 20 gives row 1 and y 39 also row 1. The clamps below bring positions above the
      // first row or past the last one back into the table.
      return static_cast<std::int64_t>(std::upper_bound(rowTops_.begin(), rowTops_.end(), y) - rowTops_.begin()) - 1;
    };
    first = std::clamp<std::int64_t>(rowAt(sight.minY()), 0, rows_ - 1);
    // A row that only touches the bottom edge is out of sight.
    last = std::clamp<std::int64_t>(rowAt(std::nextafter(sight.maxY(), -HUGE_VAL)), 0, rows_ - 1);
  }
  // Rows that left are cleared before new ones are asked for, so that the delegate can get their
  // views back from makeViewWithIdentifier in this same pass.
  for (auto it = rowViews_.begin(); it != rowViews_.end();) {
    if (it->first >= first && it->first <= last) {
      ++it;
      continue;
    }
    giveUpRowViews(it->second);
    it = rowViews_.erase(it);
  }
  const std::int64_t columns = std::max<std::int64_t>(1, static_cast<std::int64_t>(columns_.size()));
  for (std::int64_t row = first; row <= last; ++row) {
    // A row that stayed in sight keeps its views and the delegate is not asked again.
    if (rowViews_.contains(row)) continue;
    auto& views = rowViews_[row];
    const std::int64_t viewsInRow = isGroupRow(row) ? 1 : columns;
    for (std::int64_t column = 0; column < viewsInRow; ++column) {
      auto view = viewFromDelegate(column, row);
      if (view) {
        view->setFrame(cellFrame(column, row));
        addSubview(view);
      }
      // A null view is kept too, so that a position in the list remains the column's index.
      views.push_back(std::move(view));
    }
  }
}

objc::Ref<View> TableView::viewAtColumn(std::int64_t column, std::int64_t row, bool makeIfNecessary) {
  NS_MAIN_THREAD_ONLY();
  const std::int64_t columns = std::max<std::int64_t>(1, static_cast<std::int64_t>(columns_.size()));
  if (row < 0 || row >= rows_ || column < 0 || column >= columns) return nullptr;
  if (column > 0 && isGroupRow(row)) return nullptr;
  // While the delegate is being asked for a row's views, its list is shorter than the number of
  // columns, hence the check against its size.
  if (const auto it = rowViews_.find(row); it != rowViews_.end())
    return static_cast<std::size_t>(column) < it->second.size() ? it->second[static_cast<std::size_t>(column)] : nullptr;
  // Such a view gets no frame and no superview and is not entered in rowViews_, so it belongs to
  // the caller.
  return makeIfNecessary ? viewFromDelegate(column, row) : nullptr;
}

std::int64_t TableView::rowForView(const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  // Climbs from any view inside a cell to the table's direct child, which is what rowViews_ holds.
  // A null view, or one outside this table, ends the climb at null.
  objc::Ref<View> cell = view;
  while (cell && cell->superview().get() != this) cell = cell->superview();
  if (!cell) return -1;
  for (const auto& [row, views] : rowViews_)
    if (std::find(views.begin(), views.end(), cell) != views.end()) return row;
  return -1;
}

void TableView::selectRow(std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  // A row outside the table deselects without asking the delegate, while a row the delegate
  // refuses leaves the earlier selection as it was.
  if (row < 0 || row >= rows_) {
    setSelectedRow(-1);
    return;
  }
  if (shouldSelectRow(row)) setSelectedRow(row);
}

void TableView::setSelectedRow(std::int64_t row) {
  const std::set<std::int64_t> rows = row < 0 ? std::set<std::int64_t>{} : std::set<std::int64_t>{row};
  // Both are compared because several rows may be selected: with rows 1 and 3 selected and 3 the
  // last, choosing 3 alone is still a change. The fields are set before the notification so that
  // its receivers read the new selection.
  if (row == selectedRow_ && rows == selectedRows_) return;
  selectedRow_ = row;
  selectedRows_ = rows;
  postNotificationToDelegate(self(), delegate(), "NSTableViewSelectionDidChangeNotification", "tableViewSelectionDidChange:");
}

}  // namespace ns
