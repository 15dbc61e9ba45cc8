/*
 * Drives a table through clicks and keys as a window would deliver them, and checks selection,
 * actions, type-select and the layout of group rows. The delegate's script makes rows 0 and 2
 * groups that refuse selection. Delegate calls it has no answer for and the target's actions are
 * written to one list, so the tests can check their order against each other. The table sits in a
 * scroll view in a key window, with a fresh set of these objects for each test.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// The target of the table's actions: what it heard.
class ActionTarget final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  // Not owned; it has to be set before an action arrives, as the handlers write through it
  // unchecked. The fixture points it at the delegate's list.
  std::vector<std::string>* heard = nullptr;
};

const objc::ClassRegistration actionTargetRegistration{{
    .name = "TableViewInputTestsTarget",
    .alloc = objc::allocate<ActionTarget>,
    .instanceMethods =
        {
            {"rowClicked:", [](ActionTarget& t, const objc::Value&) { t.heard->push_back("rowClicked:"); }},
            {"rowDoubleClicked:", [](ActionTarget& t, const objc::Value&) { t.heard->push_back("rowDoubleClicked:"); }},
        },
}};
const objc::Class& ActionTarget::objcClass() const { return actionTargetRegistration.cls(); }

// Rows "Favorites" (a group), "Alpha", "All" (a group), "Bravo", "Charlie": groups are never
// selectable.
struct GroupedRows {
  // A name's position is its row, and the name is also the row's type-select string.
  std::vector<std::string> names{"Favorites", "Alpha", "All", "Bravo", "Charlie"};
  std::vector<std::string> heard;
  bool allowTypeSelect = true;
  std::vector<bool> columnOfAskedView;  // whether the view was asked with a column
  std::vector<Event::Type> typeSelectAsked;
  // Stays false once a single ask came while another event was current, so one check at the end
  // covers all the asks before it.
  bool currentEventWasTheKey = true;
  static bool isGroup(std::int64_t row) { return row == 0 || row == 2; }
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"NSTableViewDataSource", "NSTableViewDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const std::string name(selector.name());
        if (name == "numberOfRowsInTableView:") return objc::Value(static_cast<std::int64_t>(names.size()));
        if (name == "tableView:isGroupRow:") return objc::Value(isGroup(args[1].int64Value()));
        if (name == "tableView:shouldSelectRow:") return objc::Value(!isGroup(args[1].int64Value()));
        if (name == "tableView:viewForTableColumn:row:") {
          // The second argument is the column, nil for a group row.
          columnOfAskedView.push_back(!args[1].isNil());
          auto cell = TableCellView::make();
          cell->setObjectValue(names.at(static_cast<std::size_t>(args[2].int64Value())));
          return objc::Value(cell);
        }
        if (name == "tableView:shouldTypeSelectForEvent:withCurrentSearchString:") {
          const auto event = objc::from<objc::Ref<Event>>(args[1]);
          typeSelectAsked.push_back(event->type());
          currentEventWasTheKey = currentEventWasTheKey && Application::shared()->currentEvent() == event;
          return objc::Value(allowTypeSelect);
        }
        if (name == "tableView:typeSelectStringForTableColumn:row:")
          return objc::Value(names.at(static_cast<std::size_t>(args[2].int64Value())));
        // Selectors not handled above end here, which is how "tableViewSelectionDidChange:" gets
        // into the list.
        heard.push_back(name);
        return objc::Value();
      });
};

class TableViewInputTests : public ::testing::Test {
 protected:
  TableViewInputTests() {
    table_->setRowHeight(20);
    table_->addTableColumn(TableColumn::make("Name"));
    table_->addTableColumn(TableColumn::make("Path"));
    scroll_->setDocumentView(table_);
    window_->contentView()->addSubview(scroll_);
    // As in the other fixture, the delegate is in place before the data source brings the rows in.
    table_->setDelegate(rows_.object);
    table_->setDataSource(rows_.object);
    target_->heard = &rows_.heard;
    table_->setTarget(target_);
    table_->setAction("rowClicked:");
    table_->setDoubleAction("rowDoubleClicked:");
    window_->makeKeyAndOrderFront();
    window_->makeFirstResponder(table_);
    // Counts the notifications of this table alone.
    observer_ = NotificationCenter::defaultCenter()->addObserver(
        "NSTableViewSelectionDidChangeNotification", objc::Value(table_),
        [this](const objc::Ref<Notification>&) { ++selectionChanges_; });
  }
  ~TableViewInputTests() override {
    // The observer's block captures this and must be gone before the fixture is. The application
    // object is shared, so it is reset for the next test.
    NotificationCenter::defaultCenter()->removeObserver(objc::Value(observer_));
    Application::shared()->reset();
  }

  // A key as the user types it: the application's current event while it is handled.
  void key(Event::Type type, const std::string& characters, std::uint16_t keyCode = 0) {
    Event::Fields fields;
    fields.type = type;
    fields.window = window_;
    fields.characters = characters;
    fields.keyCode = keyCode;
    const auto event = Event::make(std::move(fields));
    // The delegate compares the event it is handed with the application's current one, so it has
    // to be set before the table handles the key, and it is cleared afterwards.
    Application::shared()->setCurrentEvent(event);
    if (type == Event::Type::keyDown)
      table_->keyDown(event);
    else
      table_->keyUp(event);
    Application::shared()->setCurrentEvent(nullptr);
  }
  void click(std::int64_t row, std::int64_t clickCount) {
    // Aims at the middle of the row, near the left edge in column 0: row 3 of height 20 is hit at
    // y 70.
    clickAt({10, table_->rectOfRow(row).midY()}, clickCount);
  }
  void clickAt(Point point, std::int64_t clickCount) {
    Event::Fields fields;
    fields.type = Event::Type::leftMouseDown;
    // mouseDown converts from window coordinates back to the table's, so the point is given in the
    // window's here.
    fields.locationInWindow = table_->convertPointToView(point, nullptr);
    fields.window = window_;
    fields.clickCount = clickCount;
    table_->mouseDown(Event::make(std::move(fields)));
  }

  objc::Ref<Window> window_ = Window::make({0, 0, 300, 200});
  objc::Ref<ScrollView> scroll_ = ScrollView::make({0, 0, 300, 200});
  objc::Ref<TableView> table_ = TableView::make({0, 0, 300, 0});
  GroupedRows rows_;
  objc::Ref<ActionTarget> target_ = std::make_shared<ActionTarget>();
  int selectionChanges_ = 0;
  objc::Id observer_;
};

TEST_F(TableViewInputTests, GroupRowsHoldOneViewAcrossTheTableAskedWithoutAColumn) {
  // All five rows fit in sight: 100 of 200. A group gives one false and another row one true per
  // column, so rows 0 to 4 add 1, 2, 1, 2 and 2 entries, eight in all.
  EXPECT_EQ(rows_.columnOfAskedView, (std::vector<bool>{false, true, true, false, true, true, true, true}));
  const auto group = table_->viewAtColumn(0, 2, false);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->frame(), table_->rectOfRow(2));
  EXPECT_EQ(table_->viewAtColumn(1, 2, false), nullptr);
  // The second column starts where the first one's width of 100 ends.
  EXPECT_EQ(table_->viewAtColumn(1, 3, false)->frame().minX(), 100);
}

TEST_F(TableViewInputTests, SelectionAndArrowsPassOverRowsTheDelegateRefuses) {
  table_->selectRow(0);
  EXPECT_EQ(table_->selectedRow(), -1);
  // A refused row does not reach setSelectedRow, so nothing is posted.
  EXPECT_EQ(selectionChanges_, 0);
  struct Step {
    const char* arrow;
    std::uint16_t keyCode;
    std::int64_t selected;
  };
  const Step steps[] = {
      {"\xEF\x9C\x81", 125, 1},  // down from nothing: the first selectable row
      {"\xEF\x9C\x81", 125, 3},  // over the "All" group
      {"\xEF\x9C\x81", 0, 4},    // the arrow's character alone will do
      {"\xEF\x9C\x81", 125, 4},  // nothing below: it stays
      {"\xEF\x9C\x80", 126, 3},
      {"\xEF\x9C\x80", 126, 1},
      {"\xEF\x9C\x80", 126, 1},  // only a group above
  };
  for (const auto& step : steps) {
    key(Event::Type::keyDown, step.arrow, step.keyCode);
    EXPECT_EQ(table_->selectedRow(), step.selected);
  }
  // The selection goes to 1, 3, 4, 3 and 1; the other two of the seven steps find no row to move
  // to.
  EXPECT_EQ(selectionChanges_, 5) << "a change is told once, staying put not at all";
  EXPECT_TRUE(rows_.typeSelectAsked.empty()) << "arrows are no type-select";

  table_->setEnabled(false);
  key(Event::Type::keyDown, "\xEF\x9C\x81", 125);
  // Were the table enabled, the arrow would have moved the selection to row 3.
  EXPECT_EQ(table_->selectedRow(), 1);
}

TEST_F(TableViewInputTests, ClicksSelectAsAllowedAndSendTheActionOrTheDoubleAction) {
  click(3, 1);
  EXPECT_EQ(table_->selectedRow(), 3);
  EXPECT_EQ(table_->clickedRow(), 3);
  EXPECT_EQ(table_->clickedColumn(), 0);
  click(3, 2);
  // The selection is told before the action goes out. The second click finds row 3 already
  // selected, so it adds only the double action.
  EXPECT_EQ(rows_.heard, (std::vector<std::string>{"tableViewSelectionDidChange:", "rowClicked:", "rowDoubleClicked:"}));

  rows_.heard.clear();
  click(2, 2);
  EXPECT_EQ(table_->clickedRow(), 2);
  EXPECT_EQ(table_->selectedRow(), 3) << "a group row is never selected";
  EXPECT_EQ(rows_.heard, (std::vector<std::string>{"rowDoubleClicked:"}));

  rows_.heard.clear();
  // With rows of 20, y 190 comes out as row 9, past the five there are.
  clickAt({10, 190}, 1);
  EXPECT_EQ(table_->clickedRow(), -1) << "below the last row";
  EXPECT_EQ(table_->clickedColumn(), -1);
  EXPECT_EQ(table_->selectedRow(), 3);

  rows_.heard.clear();
  table_->setEnabled(false);
  // A disabled table returns before it touches selection or action, so neither the delegate nor
  // the target hears of the click.
  click(4, 2);
  EXPECT_TRUE(rows_.heard.empty());
  EXPECT_EQ(table_->selectedRow(), 3);
}

TEST_F(TableViewInputTests, TypedCharactersAskTheDelegateOnKeyDownAndKeyUpThenSelectByPrefix) {
  key(Event::Type::keyDown, "B");
  key(Event::Type::keyUp, "B");
  // "Bravo" in row 3 is the first name beginning with "B". The key-up adds an ask but selects
  // nothing.
  EXPECT_EQ(table_->selectedRow(), 3);
  EXPECT_EQ(rows_.typeSelectAsked, (std::vector<Event::Type>{Event::Type::keyDown, Event::Type::keyUp}));
  EXPECT_TRUE(rows_.currentEventWasTheKey);

  rows_.allowTypeSelect = false;
  // "Charlie" in row 4 would match, so it is the delegate's refusal that keeps the selection at 3.
  key(Event::Type::keyDown, "C");
  EXPECT_EQ(table_->selectedRow(), 3) << "refused by the delegate";
  key(Event::Type::keyDown, "Favorites");
  EXPECT_EQ(table_->selectedRow(), 3);

  rows_.allowTypeSelect = true;
  key(Event::Type::keyDown, "F");
  // Here the delegate allows the search and "Favorites" matches, but row 0 is turned down by
  // shouldSelectRow.
  EXPECT_EQ(table_->selectedRow(), 3) << "the only match is a group row";
  rows_.typeSelectAsked.clear();
  // An empty string, a carriage return and an escape: the last two are below 0x20, so typesText
  // turns all three away before the delegate is asked.
  for (const char* silent : {"", "\r", "\x1B"}) key(Event::Type::keyDown, silent);
  EXPECT_TRUE(rows_.typeSelectAsked.empty()) << "keys without text are not asked about";
}

}  // namespace
}  // namespace ns
