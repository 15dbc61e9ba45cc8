/*
 * Checks which rows of a table inside a scroll view get cell views, how those views pass from row
 * to row, and how selection follows the delegate. One scripted object serves as data source and
 * delegate, records the rows it is asked about and takes its views from the table's own reuse. The
 * scroll view is 100 high and the rows 20, so five rows are in sight at a time.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// A data source and delegate of twelve rows whose cell views are check boxes from the table's
// reuse, titled with their row, refusing the selection of odd rows.
struct Rows {
  std::int64_t count = 12;
  std::vector<std::int64_t> asked;
  int prepared = 0;
  // The handler captures this, so a Rows must stay where it was built as long as the object is in
  // use. The table holds the object weakly; this reference keeps it alive.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"NSTableViewDataSource", "NSTableViewDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const std::string name(selector.name());
        if (name == "numberOfRowsInTableView:") return objc::Value(count);
        if (name == "tableView:shouldSelectRow:") return objc::Value(args[1].int64Value() % 2 == 0);
        if (name != "tableView:viewForTableColumn:row:") return objc::Value();
        const auto table = objc::from<objc::Ref<TableView>>(args[0]);
        // The arguments follow the selector: the table, the column, then the row.
        const std::int64_t row = args[2].int64Value();
        asked.push_back(row);
        auto view = table->makeViewWithIdentifier("CELL", nullptr);
        if (auto box = std::dynamic_pointer_cast<Button>(view)) box->setTitle("row " + std::to_string(row));
        return objc::Value(view);
      });
};

class TableViewCellsTests : public ::testing::Test {
 protected:
  TableViewCellsTests() {
    table_->setRowHeight(20);
    table_->addTableColumn(TableColumn::make("Sessions"));
    table_->registerViewPrototype("CELL", [] {
      auto box = Button::make();
      box->setButtonType(ButtonType::switchButton);
      // New boxes start on, so a box found off later must be one that was used before.
      box->setState(ControlState::on);
      return box;
    });
    scroll_->setDocumentView(table_);
    // setDelegate just stores the object, so it goes in before the data source: the first test
    // expects the rows in sight to have been asked for by the end of this constructor.
    table_->setDelegate(rows_.object);
    table_->setDataSource(rows_.object);
  }
  // Passes false so that looking does not make a view; a row out of sight gives null.
  objc::Ref<Button> boxAt(std::int64_t row) {
    return std::dynamic_pointer_cast<Button>(table_->viewAtColumn(0, row, false));
  }

  objc::Ref<ScrollView> scroll_ = ScrollView::make({0, 0, 200, 100});
  objc::Ref<TableView> table_ = TableView::make({0, 0, 200, 0});
  Rows rows_;
};

TEST_F(TableViewCellsTests, OnlyRowsInSightHaveViewsAndLeavingRowsHandTheirsOnAsTheyAre) {
  // Row 5 starts at 100, where the visible part ends, so it is not asked for.
  EXPECT_EQ(rows_.asked, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  ASSERT_TRUE(boxAt(0));
  EXPECT_EQ(boxAt(0)->title(), "row 0");
  EXPECT_EQ(boxAt(0)->frame(), (Rect{0, 0, 200, 20}));
  EXPECT_EQ(boxAt(3)->frame(), (Rect{0, 60, 200, 20}));
  EXPECT_EQ(boxAt(5), nullptr);
  EXPECT_EQ(table_->rowForView(boxAt(2)), 2);
  EXPECT_EQ(table_->rowForView(Button::make()), -1);

  const auto first = boxAt(1);
  first->setState(ControlState::off);
  // Twelve rows make 240, so the visible part becomes 140 to 240: rows 7 to 11.
  table_->scrollRowToVisible(11);
  EXPECT_EQ(boxAt(1), nullptr);
  ASSERT_TRUE(boxAt(11));
  EXPECT_GE(table_->rowForView(first), 7) << "row 1's view now stands for a row in sight";
  // The views of rows 0 to 4 came back for rows 7 to 11, their state as it was.
  int reusedOff = 0;
  for (std::int64_t row = 7; row <= 11; ++row) {
    EXPECT_EQ(boxAt(row)->title(), "row " + std::to_string(row));
    if (boxAt(row) == first) {
      EXPECT_EQ(boxAt(row)->state(), ControlState::off);
    }
    reusedOff += boxAt(row)->state() == ControlState::off;
  }
  EXPECT_EQ(reusedOff, 1) << "one reused box carries row 1's state";

  // A row out of sight is made only when asked to, and kept nowhere.
  const auto asked = rows_.asked.size();
  EXPECT_EQ(table_->viewAtColumn(0, 2, false), nullptr);
  const auto made = table_->viewAtColumn(0, 2, true);
  ASSERT_TRUE(made);
  EXPECT_EQ(rows_.asked.size(), asked + 1);
  EXPECT_EQ(made->superview(), nullptr);
  EXPECT_EQ(table_->viewAtColumn(0, 12, true), nullptr);
  // Making is allowed here, but the table has one column, so column 1 is out of range.
  EXPECT_EQ(table_->viewAtColumn(1, 0, true), nullptr);
}

TEST_F(TableViewCellsTests, ReloadAsksEveryRowInSightAgainAndSelectionAsksTheDelegate) {
  rows_.asked.clear();
  rows_.count = 2;
  table_->reloadData();
  // The visible part reaches past the end of the two rows, and the range is held to the last one,
  // row 1.
  EXPECT_EQ(rows_.asked, (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(table_->numberOfRows(), 2);
  table_->selectRow(1);
  EXPECT_EQ(table_->selectedRow(), -1) << "the delegate refuses odd rows";
  table_->selectRow(0);
  EXPECT_EQ(objc::send(objc::Value(table_), "selectedRow").int64Value(), 0);
  // Row 5 no longer exists, so this clears the selection of row 0, unlike the refusal above, which
  // changes nothing.
  table_->selectRow(5);
  EXPECT_EQ(table_->selectedRow(), -1);

  EXPECT_EQ(table_->makeViewWithIdentifier("NONE", nullptr), nullptr);
  const auto fresh = table_->makeViewWithIdentifier("CELL", nullptr);
  EXPECT_EQ(fresh->identifier(), "CELL");
  EXPECT_EQ(std::dynamic_pointer_cast<Button>(fresh)->state(), ControlState::on) << "a new one is the prototype's";
}

}  // namespace
}  // namespace ns
