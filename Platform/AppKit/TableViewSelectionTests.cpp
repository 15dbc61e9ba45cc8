/*
 * Checks row selection against a data source of ten rows whose delegate refuses the odd ones. One
 * table goes through the whole test, so each step starts from the selection the previous step
 * left.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/TableView.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Ten rows, the odd ones refused; the selection changes heard.
struct Rows {
  std::int64_t count = 10;
  int changes = 0;
  // The callback captures this, so a Rows must stay at its address for as long as the object may
  // be called.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"NSTableViewDataSource", "NSTableViewDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const std::string name(selector.name());
        if (name == "numberOfRowsInTableView:") return objc::Value(count);
        if (name == "tableView:shouldSelectRow:") return objc::Value(args[1].int64Value() % 2 == 0);
        if (name == "tableViewSelectionDidChange:") ++changes;
        return objc::Value();
      });
};

using Indexes = std::vector<std::int64_t>;

TEST(TableViewSelectionTests, SeveralRowsAreSelectedOnlyWhenAllowed) {
  Rows rows;
  const auto table = TableView::make({0, 0, 200, 0});
  table->setDataSource(rows.object);
  table->setDelegate(rows.object);
  table->reloadData();

  // Row 20 is past the ten rows and 4 displaces 2, which makes a single change.
  table->selectRowIndexes({2, 4, 20}, false);
  EXPECT_EQ(table->selectedRowIndexes(), Indexes{4}) << "one row without multiple selection";
  EXPECT_EQ(rows.changes, 1);

  objc::send(objc::Value(table), "setAllowsMultipleSelection:", true);
  // 3 is refused and -1 is out of range. The set comes back sorted, while selectedRow follows the
  // order asked for: 2 was accepted after 6.
  table->selectRowIndexes({6, 2, 3, -1}, false);
  EXPECT_EQ(objc::send<Indexes>(objc::Value(table), "selectedRowIndexes"), (Indexes{2, 6})) << "odd rows refused";
  EXPECT_EQ(table->selectedRow(), 2) << "the last selected";
  objc::send(objc::Value(table), "selectRowIndexes:byExtendingSelection:", Indexes{8}, true);
  EXPECT_EQ(table->selectedRowIndexes(), (Indexes{2, 6, 8}));
  const int before = rows.changes;
  // Row 8 is already selected and already the last one chosen, so neither part of the state
  // differs.
  table->selectRowIndexes({8}, true);
  EXPECT_EQ(rows.changes, before) << "no change, no notification";

  // One row alone, and fewer rows after a reload.
  rows.count = 7;
  // With seven rows the highest index is 6, so row 8 drops out and selectedRow moves from 8 to 6.
  table->reloadData();
  EXPECT_EQ(table->selectedRowIndexes(), (Indexes{2, 6}));
  EXPECT_EQ(table->selectedRow(), 6);
  table->selectRow(4);
  EXPECT_EQ(table->selectedRowIndexes(), Indexes{4});
  table->selectRow(-1);
  EXPECT_TRUE(table->selectedRowIndexes().empty());
  table->selectRowIndexes({}, false);
  EXPECT_EQ(table->selectedRow(), -1);
}

}  // namespace
}  // namespace ns
