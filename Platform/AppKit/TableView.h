#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/AppKit/TableColumn.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A table of rows (NSTableView), flipped so that row 0 is at the top: rows of one height, as many
// as its data source's "numberOfRowsInTableView:" answers. Its height follows its rows. Rows are
// view-based: the rows in sight hold the cell views their delegate's
// "tableView:viewForTableColumn:row:" made, and the views of rows leaving sight wait, by
// identifier, for makeViewWithIdentifier:owner: to hand them out again as they are.
class TableView : public View {
 public:
  using View::View;
  static objc::Ref<TableView> make(Rect frame = {}) { return std::make_shared<TableView>(frame); }
  OBJC_OBJECT

  bool isFlipped() const override { NS_MAIN_THREAD_ONLY(); return true; }

  // Held weakly.
  objc::Id dataSource() const { NS_MAIN_THREAD_ONLY(); return dataSource_.lock(); }
  void setDataSource(const objc::Id& source);
  // Held weakly; the owner's say over rows and their views (NSTableViewDelegate).
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }
  // Reads the number of rows again and sizes the table to them.
  void reloadData();
  // How many times the data was reloaded, for those who watch it.
  std::uint64_t reloadCount() const { NS_MAIN_THREAD_ONLY(); return reloads_; }
  std::int64_t numberOfRows() const { NS_MAIN_THREAD_ONLY(); return rows_; }

  double rowHeight() const { NS_MAIN_THREAD_ONLY(); return rowHeight_; }
  // Heights that are not finite or below 1 are refused.
  void setRowHeight(double height);
  // The row's rectangle across the table; the zero rectangle for a row outside it.
  Rect rectOfRow(std::int64_t row) const;
  // The row under a point of the table's coordinates, or -1.
  std::int64_t rowAtPoint(Point point) const;
  // Scrolls the enclosing clip view so that the row is in sight.
  void scrollRowToVisible(std::int64_t row);

  // View-based rows (TableViewCells.cpp).
  using ViewMaker = std::function<objc::Ref<View>()>;
  const std::vector<objc::Ref<TableColumn>>& tableColumns() const { NS_MAIN_THREAD_ONLY(); return columns_; }
  void addTableColumn(const objc::Ref<TableColumn>& column);
  // The interface file's cell view of the identifier, which makeViewWithIdentifier:owner: copies
  // when no view of it waits for reuse.
  void registerViewPrototype(const std::string& identifier, ViewMaker maker);
  // A waiting view of the identifier (sent prepareForReuse when it answers it), else a new one
  // from the prototype, else nothing.
  objc::Ref<View> makeViewWithIdentifier(const std::string& identifier, const objc::Id& owner);
  // The cell view of a row in sight; for another row, made by the delegate when asked to (and
  // kept nowhere), else nothing.
  objc::Ref<View> viewAtColumn(std::int64_t column, std::int64_t row, bool makeIfNecessary);
  // The row whose cell view holds the view, or -1.
  std::int64_t rowForView(const objc::Ref<View>& view) const;
  // Lays the rows in sight out (those of the enclosing clip view's visible part, else of the
  // bounds): rows that left it give their views up for reuse, rows that came into it are asked of
  // the delegate.
  void tile();
  std::int64_t selectedRow() const { NS_MAIN_THREAD_ONLY(); return selectedRow_; }
  // Selects the row when the delegate's "tableView:shouldSelectRow:" does not refuse it; -1
  // deselects.
  void selectRow(std::int64_t row);

 protected:
  // What a subclass with data source and delegate protocols of its own (the outline) answers
  // instead of the table's: the number of rows, a row's cell view and its height.
  virtual std::int64_t numberOfRowsFromDataSource();
  virtual objc::Ref<View> viewFromDelegate(std::int64_t column, std::int64_t row);
  virtual double heightOfRow(std::int64_t) { return rowHeight_; }
  // Where a cell view goes: its column across its row.
  virtual Rect cellFrame(std::int64_t column, std::int64_t row) const;
  // Places the rows again after their heights changed.
  void sizeToRows();

 private:
  void giveUpRowViews(std::vector<objc::Ref<View>>& views);

  objc::Weak<objc::Object> delegate_;
  std::vector<objc::Ref<TableColumn>> columns_;
  std::map<std::int64_t, std::vector<objc::Ref<View>>> rowViews_;
  std::map<std::string, std::vector<objc::Ref<View>>> reusable_;
  std::map<std::string, ViewMaker> prototypes_;
  std::int64_t selectedRow_ = -1;

  objc::Weak<objc::Object> dataSource_;
  std::uint64_t reloads_ = 0;
  std::int64_t rows_ = 0;
  // Where each row starts, and after the last one where the rows end.
  std::vector<double> rowTops_{0};
  double rowHeight_ = 17;
};

}  // namespace ns
