#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/AppKit/TableColumn.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A table of rows (NSTableView), flipped so that row 0 is at the top: rows of one height, as many
// as its data source's "numberOfRowsInTableView:" answers. Its height follows its rows. Rows are
// view-based: the rows in sight hold the cell views their delegate's
// "tableView:viewForTableColumn:row:" made, and the views of rows leaving sight wait, by
// identifier, for makeViewWithIdentifier:owner: to hand them out again as they are. A group row
// (the delegate's "tableView:isGroupRow:") holds one view across the table, asked for with a nil
// column. Clicks, keys and header clicks act as the user's do (TableViewInput.cpp), sorting and
// column sizing in TableViewSorting.cpp.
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
  // The last row selected, -1 for none.
  std::int64_t selectedRow() const { NS_MAIN_THREAD_ONLY(); return selectedRow_; }
  // Selects the row alone when the delegate's "tableView:shouldSelectRow:" does not refuse it; -1
  // deselects. A change posts NSTableViewSelectionDidChangeNotification to the delegate too.
  void selectRow(std::int64_t row);
  // Several rows at once (TableViewSelection.cpp); off by default.
  bool allowsMultipleSelection() const { NS_MAIN_THREAD_ONLY(); return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { NS_MAIN_THREAD_ONLY(); allowsMultipleSelection_ = allows; }
  // Every selected row, ascending.
  std::vector<std::int64_t> selectedRowIndexes() const;
  // Selects the rows the delegate allows (rows outside the table are ignored), with the earlier
  // selection when extending; without multiple selection only the last of them. A change is
  // posted as selectRow's is.
  void selectRowIndexes(const std::vector<std::int64_t>& rows, bool byExtendingSelection);
  // The delegate's say over a row; none outside the table.
  virtual bool isGroupRow(std::int64_t row) const;
  virtual bool shouldSelectRow(std::int64_t row) const;

  // Sorting and columns (TableViewSorting.cpp).
  using SortDescriptors = std::vector<objc::Ref<SortDescriptor>>;
  const SortDescriptors& sortDescriptors() const { NS_MAIN_THREAD_ONLY(); return sortDescriptors_; }
  // A change is told to the data source (else the delegate) with the former descriptors
  // ("tableView:sortDescriptorsDidChange:").
  void setSortDescriptors(SortDescriptors descriptors);
  std::int64_t columnWithIdentifier(const std::string& identifier) const;
  objc::Ref<TableColumn> tableColumnWithIdentifier(const std::string& identifier) const;
  // A click on the column's header: the delegate hears "tableView:mouseDownInHeaderOfTableColumn:";
  // a column with a sort prototype puts its order first (the first descriptor reversed when it has
  // the prototype's key), dropping other orders of that key; then "tableView:didClickTableColumn:".
  // Nothing for a column outside the table or while it is disabled.
  void clickHeaderOfColumn(std::int64_t column);
  // The last column takes what the others leave of the table's width (of the enclosing clip view's
  // when there is one), never less than nothing.
  void sizeToFit();

  // Input (TableViewInput.cpp). A disabled table takes no clicks or keys.
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  void setEnabled(bool enabled) { NS_MAIN_THREAD_ONLY(); enabled_ = enabled; }
  bool acceptsFirstResponder() const override { NS_MAIN_THREAD_ONLY(); return enabled_; }
  // Held weakly; the action goes with a single click, the double action with a double one.
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return action_; }
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); action_ = std::move(action); }
  const std::optional<std::string>& doubleAction() const { NS_MAIN_THREAD_ONLY(); return doubleAction_; }
  void setDoubleAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); doubleAction_ = std::move(action); }
  // The row and column of the last click, -1 when it hit none.
  std::int64_t clickedRow() const { NS_MAIN_THREAD_ONLY(); return clickedRow_; }
  std::int64_t clickedColumn() const { NS_MAIN_THREAD_ONLY(); return clickedColumn_; }
  std::int64_t rowAtPoint(Point point) const;
  std::int64_t columnAtPoint(Point point) const;
  // A click selects the row hit (as the delegate allows), then sends the action, or the double
  // action for a second click.
  void mouseDown(const objc::Ref<Event>& event) override;
  // The arrows move the selection to the next row the delegate lets be selected; other keys with
  // characters ask the delegate "tableView:shouldTypeSelectForEvent:withCurrentSearchString:" (on
  // key-up too) and, allowed, select the first row whose "tableView:typeSelectStringForTableColumn:row:"
  // begins with them; keys without characters go on along the responder chain.
  void keyDown(const objc::Ref<Event>& event) override;
  void keyUp(const objc::Ref<Event>& event) override;
  void moveUp(const objc::Value& sender);
  void moveDown(const objc::Value& sender);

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
  void setSelectedRow(std::int64_t row);
  bool askTypeSelect(const objc::Ref<Event>& event) const;
  void typeSelect(const std::string& characters);

  objc::Weak<objc::Object> delegate_;
  std::vector<objc::Ref<TableColumn>> columns_;
  std::map<std::int64_t, std::vector<objc::Ref<View>>> rowViews_;
  std::map<std::string, std::vector<objc::Ref<View>>> reusable_;
  std::map<std::string, ViewMaker> prototypes_;
  std::int64_t selectedRow_ = -1;
  std::set<std::int64_t> selectedRows_;
  bool allowsMultipleSelection_ = false;
  SortDescriptors sortDescriptors_;
  bool enabled_ = true;
  objc::Weak<objc::Object> target_;
  std::optional<std::string> action_;
  std::optional<std::string> doubleAction_;
  std::int64_t clickedRow_ = -1;
  std::int64_t clickedColumn_ = -1;

  objc::Weak<objc::Object> dataSource_;
  std::uint64_t reloads_ = 0;
  std::int64_t rows_ = 0;
  // Where each row starts, and after the last one where the rows end.
  std::vector<double> rowTops_{0};
  double rowHeight_ = 17;
};

}  // namespace ns
