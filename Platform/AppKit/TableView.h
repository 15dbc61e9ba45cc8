#pragma once

#include <cstdint>

#include "Platform/AppKit/View.h"

namespace ns {

// A table of rows (NSTableView), flipped so that row 0 is at the top: rows of one height, as many
// as its data source's "numberOfRowsInTableView:" answers. Its height follows its rows.
class TableView : public View {
 public:
  using View::View;
  static objc::Ref<TableView> make(Rect frame = {}) { return std::make_shared<TableView>(frame); }
  OBJC_OBJECT

  bool isFlipped() const override { NS_MAIN_THREAD_ONLY(); return true; }

  // Held weakly.
  objc::Id dataSource() const { NS_MAIN_THREAD_ONLY(); return dataSource_.lock(); }
  void setDataSource(const objc::Id& source);
  // Held weakly; the owner's say over rows (NSTableViewDelegate).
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

 private:
  void sizeToRows();

  objc::Weak<objc::Object> dataSource_;
  objc::Weak<objc::Object> delegate_;
  std::uint64_t reloads_ = 0;
  std::int64_t rows_ = 0;
  double rowHeight_ = 17;
};

}  // namespace ns
