/*
 * Checks the open list from the combo box's side: the child window and its views, the
 * notifications, the cell that feeds the table, and the replacement of foreign cells. Each test
 * starts with nine entries in a box inside a window, and with observers that write the names of
 * the two list notifications to heard in order of arrival.
 */
#include "Platform/AppKit/ComboBoxWindow.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

struct ComboBoxWindowTests : testing::Test {
  ComboBoxWindowTests() {
    for (int i = 0; i < 9; ++i) box->addItem(objc::Value("Entry " + std::to_string(i)));
    window->contentView()->addSubview(box);
    // Observes this box alone, so notifications from other combo boxes do not reach heard.
    for (const char* name : {ComboBox::willPopUpNotification, ComboBox::willDismissNotification})
      tokens.push_back(NotificationCenter::defaultCenter()->addObserver(name, objc::Value(box), [this](const auto& n) {
        heard.push_back(n->name());
      }));
  }
  // The observers capture this fixture, so they must be removed before it is destroyed; the shared
  // application is then reset so that no state carries over to the next test.
  ~ComboBoxWindowTests() override {
    for (const auto& token : tokens) NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
    Application::shared()->reset();
  }

  const objc::Ref<Window> window = Window::make({0, 0, 300, 200});
  const objc::Ref<ComboBox> box = ComboBox::make({10, 10, 150, 24});
  std::vector<std::string> heard;
  std::vector<objc::Id> tokens;
};

TEST_F(ComboBoxWindowTests, TheOpenListIsAChildWindowWithATableOfTheEntries) {
  // Clears the flag first, so that finding it set afterwards shows that popUpList marked the box.
  box->setNeedsDisplay(false);
  ASSERT_TRUE(box->popUpList());
  EXPECT_TRUE(box->isListOpen());
  EXPECT_TRUE(box->needsDisplay());
  ASSERT_EQ(window->childWindows().size(), 1u);
  // This reference keeps the list window alive after dismissal, so that isClosed can still be
  // asked below.
  const auto list = std::dynamic_pointer_cast<ComboBoxWindow>(window->childWindows()[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->objcClass().name(), "NSComboBoxWindow");
  EXPECT_EQ(list->contentView()->subviews(), std::vector<objc::Ref<View>>{list->scrollView()});
  EXPECT_EQ(list->scrollView()->documentView(), list->tableView());
  EXPECT_EQ(list->tableView()->numberOfRows(), 9);
  EXPECT_EQ(list->tableView()->delegate(), box);
  EXPECT_EQ(list->tableView()->dataSource(), box->cell()) << "the box's cell feeds the table";
  // Nine entries exceed the default of five visible ones, so the height is 5 * 17 = 85.
  EXPECT_EQ(list->contentView()->frame().height(), 5 * ComboBoxWindow::rowHeight) << "five visible entries";

  box->scrollItemAtIndexToTop(3);
  // Row 3 starts at 3 * 17 = 51. The nine rows take 153 and 85 are visible, so scrolling can go as
  // far as 68 and the row does reach the top.
  EXPECT_EQ(list->scrollView()->documentVisibleRect().origin.y, 3 * ComboBoxWindow::rowHeight);
  box->scrollItemAtIndexToTop(40);
  EXPECT_EQ(list->scrollView()->documentVisibleRect().origin.y, 3 * ComboBoxWindow::rowHeight) << "no such entry";

  // Dismissing with an index chooses that entry before closing, which sets both the selection and
  // the text.
  box->dismissList(4);
  EXPECT_FALSE(box->isListOpen());
  EXPECT_TRUE(window->childWindows().empty());
  EXPECT_TRUE(list->isClosed());
  EXPECT_EQ(box->indexOfSelectedItem(), 4);
  EXPECT_EQ(box->stringValue(), "Entry 4");
  EXPECT_EQ(heard, (std::vector<std::string>{ComboBox::willPopUpNotification, ComboBox::willDismissNotification}));
}

TEST_F(ComboBoxWindowTests, WithoutAWindowOnlyTheNotificationsAreSent) {
  box->removeFromSuperview();
  EXPECT_FALSE(box->popUpList());
  // The list counts as open although no window shows, which is what lets the first dismissal below
  // send its notification.
  EXPECT_TRUE(box->isListOpen());
  box->dismissList(-1);
  // The second call finds the list already closed and sends nothing, so heard holds one dismissal.
  box->dismissList(-1);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
  EXPECT_EQ(heard, (std::vector<std::string>{ComboBox::willPopUpNotification, ComboBox::willDismissNotification}));
}

TEST_F(ComboBoxWindowTests, TheBoxsCellFeedsTheListsRows) {
  const auto cell = std::dynamic_pointer_cast<ComboBoxCell>(box->cell());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->objcClass().name(), "NSComboBoxCell");
  EXPECT_EQ(cell->controlView(), box);
  EXPECT_EQ(objc::send(objc::Value(objc::getClass("NSComboBox")), "cellClass").cls(), &ComboBoxCell::runtimeClass());
  EXPECT_EQ(cell->numberOfRowsInTableView(objc::Value()), 9);
  EXPECT_EQ(objc::description(cell->objectValueForRow(8)), "Entry 8");
  // The rows just outside 0 to 8 give nil rather than raising.
  for (const std::int64_t row : {-1, 9}) EXPECT_TRUE(cell->objectValueForRow(row).isNil()) << row;
  EXPECT_EQ(ComboBoxCell::make()->numberOfRowsInTableView(objc::Value()), 0) << "no box, no rows";

  ASSERT_TRUE(box->popUpList());
  const auto table = std::dynamic_pointer_cast<ComboBoxWindow>(window->childWindows()[0])->tableView();
  // Asks for column 0 of row 2 and has the view made if needed, which takes the value from the
  // cell through the table to a label.
  const auto row = std::dynamic_pointer_cast<TextField>(table->viewAtColumn(0, 2, true));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->stringValue(), "Entry 2");
  box->dismissList();
}

TEST_F(ComboBoxWindowTests, AnotherTextFieldCellIsTakenOverIntoAComboBoxCell) {
  const auto plain = TextFieldCell::make();
  plain->setStringValue("kept");
  plain->setPlaceholderString("Host");
  // The plain cell is not kept: its text and placeholder are copied into a new combo box cell,
  // which becomes attached to the box.
  box->setCell(plain);
  const auto cell = std::dynamic_pointer_cast<ComboBoxCell>(box->cell());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->stringValue(), "kept");
  EXPECT_EQ(cell->placeholderString(), "Host");
  EXPECT_EQ(cell->controlView(), box);
  // Null does not leave the box without a cell; a new combo box cell takes its place.
  box->setCell(nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ComboBoxCell>(box->cell()), nullptr);
}

}  // namespace
}  // namespace ns
