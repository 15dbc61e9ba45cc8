/*
 * Exercises the combo box through a driver that opens and closes its list, and through
 * notifications and runtime messages sent directly. The fixture puts a box with twelve entries
 * into a window, and list() finds the list window among that window's children by C++ type,
 * independently of the box's own lookup by class name. The tests follow the delegate: which
 * objects are accepted, when one reaches the list's table, how many reloads that costs, and what
 * happens when the delegate, the window or the list window is absent.
 */
#include "CorvixNativeUI/UI/Generic/VXComboBox.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/ComboBoxWindow.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// An owner's delegate for the list's table.
class TableDelegate final : public objc::Object {
 public:
  static Ref<TableDelegate> make() { return std::make_shared<TableDelegate>(); }
  const objc::Class& objcClass() const override;
};

// The protocol named here is what lets the object pass the conformance check in
// setTableViewDelegate.
const objc::ClassRegistration tableDelegate{{
    .name = "TestComboTableDelegate",
    .protocols = {"NSTableViewDelegate"},
    .instanceMethods = {{"tableView:heightOfRow:", [](TableDelegate&, const objc::Value&, std::int64_t) { return 20.0; }}},
}};

const objc::Class& TableDelegate::objcClass() const { return tableDelegate.cls(); }

class VXComboBoxTests : public ::testing::Test {
 protected:
  VXComboBoxTests() {
    for (int i = 0; i < 12; ++i) box->addItem(objc::Value("Entry " + std::to_string(i)));
    window->contentView()->addSubview(box);
  }

  Ref<ns::ComboBoxWindow> list() const {
    for (const auto& child : window->childWindows())
      if (auto found = std::dynamic_pointer_cast<ns::ComboBoxWindow>(child)) return found;
    return nullptr;
  }

  // Members are initialised before the constructor's body runs, so the body can already use box
  // and window.
  UserDriver driver;
  Ref<VXComboBox> box = VXComboBox::make({20, 20, 200, 24});
  Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
};

TEST_F(VXComboBoxTests, OnlyTableDelegatesAreKept) {
  const auto conforming = TableDelegate::make();
  EXPECT_EQ(box->nsComboBoxWindowClassName(), "NSComboBoxWindow");
  box->setMonobjcTableViewDelegate(objc::Value(conforming));
  EXPECT_EQ(box->tableViewDelegate(), conforming);
  EXPECT_EQ(box->monobjcTableViewDelegate().object()->get(), conforming.get());
  // Each round first sets an accepted delegate, so the null afterwards shows that the stranger
  // cleared it and not that none was ever set.
  for (const auto& stranger : {objc::Value(ns::View::make()), objc::Value(5), objc::Value("text"), objc::Value()}) {
    box->setMonobjcTableViewDelegate(objc::Value(conforming));
    box->setMonobjcTableViewDelegate(stranger);
    EXPECT_EQ(box->tableViewDelegate(), nullptr) << objc::description(stranger);
  }
  box->setTableViewDelegate(objc::Value(conforming));
  // The same refusal by way of the registered selector instead of a direct call.
  objc::send(objc::Value(box), "setTableViewDelegate:", objc::Value(ns::View::make()));
  EXPECT_EQ(box->tableViewDelegate(), nullptr);
}

TEST_F(VXComboBoxTests, WithoutADelegateTheFirstDrawingWhileOpenClearsThePlatformsOwn) {
  driver.openComboBoxList(box);
  ASSERT_TRUE(box->isPopUpOpen());
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(box->comboBoxPopUpWindow(), list());
  const auto table = list()->tableView();
  EXPECT_NE(table->delegate(), nullptr) << "the list's own delegate";
  EXPECT_TRUE(box->needsDisplay());
  // Opening the list may already have reloaded the table, so reloads are counted from here.
  const auto reloads = table->reloadCount();
  box->display();
  EXPECT_EQ(table->delegate(), nullptr);
  EXPECT_EQ(table->reloadCount(), reloads + 1);
  // The table's delegate now equals the wanted null, so a second draw returns before the reload.
  box->display();
  EXPECT_EQ(table->reloadCount(), reloads + 1);
  driver.closeComboBoxList(box);
  EXPECT_FALSE(box->isPopUpOpen());
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(box->comboBoxPopUpWindow(), nullptr);
}

TEST_F(VXComboBoxTests, ANewDelegateBringsTheSelectedItemToTheTop) {
  const auto conforming = TableDelegate::make();
  box->setTableViewDelegate(objc::Value(conforming));
  box->selectItemAtIndex(2);
  driver.openComboBoxList(box);
  const auto table = list()->tableView();
  // Opening alone leaves the list at its top; the scrolling to row 2 comes with the installation
  // during display.
  EXPECT_EQ(list()->scrollView()->documentVisibleRect().origin.y, 0);
  box->display();
  EXPECT_EQ(table->delegate(), conforming);
  EXPECT_EQ(list()->scrollView()->documentVisibleRect().origin.y, table->rectOfRow(2).origin.y);
  // The list still takes a choice with the new delegate in place: closing it on entry 5 moves the
  // selection from 2 to 5.
  driver.closeComboBoxList(box, 5);
  EXPECT_EQ(box->indexOfSelectedItem(), 5);
}

TEST_F(VXComboBoxTests, AReleasedDelegateLeavesTheTableWithoutOne) {
  auto conforming = TableDelegate::make();
  box->setTableViewDelegate(objc::Value(conforming));
  // Drops the last strong reference. The box holds the delegate weakly, so it reads as null and
  // the draw installs that null.
  conforming.reset();
  EXPECT_EQ(box->tableViewDelegate(), nullptr);
  driver.openComboBoxList(box);
  box->display();
  EXPECT_EQ(list()->tableView()->delegate(), nullptr);
}

TEST_F(VXComboBoxTests, NoWindowOrNoListWindowInstallsNothing) {
  // This box is put in no window, so the open flag is set but there are no child windows to
  // search.
  const auto loose = VXComboBox::make({0, 0, 100, 20});
  loose->setTableViewDelegate(objc::Value(TableDelegate::make()));
  driver.openComboBoxList(loose);
  EXPECT_TRUE(loose->isPopUpOpen());
  EXPECT_EQ(loose->comboBoxPopUpWindow(), nullptr);
  loose->display();

  // Told the list opens while the window has only another kind of child window.
  window->addChildWindow(ns::Window::make({0, 0, 50, 50}), ns::View::WindowOrdering::above);
  ns::NotificationCenter::defaultCenter()->post(ns::ComboBox::willPopUpNotification, objc::Value(box));
  EXPECT_TRUE(box->isPopUpOpen());
  EXPECT_EQ(box->comboBoxPopUpWindow(), nullptr);
  box->display();
  EXPECT_EQ(VXComboBox::clipViewOfPopUpWindow(nullptr), nullptr);
}

TEST_F(VXComboBoxTests, ABoxFromAnArchiveRegistersOnceInAwakeFromNib) {
  const auto archived = objc::send<Ref<VXComboBox>>(objc::Value(objc::getClass("VXComboBox")), "initWithCoder:", objc::Value());
  ASSERT_NE(archived, nullptr);
  EXPECT_FALSE(archived->isInitialized());
  // Nothing has registered the observers yet, so this notification leaves the flag alone.
  ns::NotificationCenter::defaultCenter()->post(ns::ComboBox::willPopUpNotification, objc::Value(archived));
  EXPECT_FALSE(archived->isPopUpOpen());
  objc::send(objc::Value(archived), "awakeFromNib");
  // The initialized flag turns the second call into a return without new observers.
  objc::send(objc::Value(archived), "awakeFromNib");
  EXPECT_TRUE(archived->isInitialized());
  ns::NotificationCenter::defaultCenter()->post(ns::ComboBox::willPopUpNotification, objc::Value(archived));
  EXPECT_TRUE(archived->isPopUpOpen());
  ns::NotificationCenter::defaultCenter()->post(ns::ComboBox::willDismissNotification, objc::Value(archived));
  EXPECT_FALSE(archived->isPopUpOpen());
}

TEST_F(VXComboBoxTests, AForeignTableDelegateIsInstalledOnTheList) {
  // Conforms only through the protocol list given here, and its handler answers messages with an
  // empty value.
  const auto foreign = objc::ForeignObject::make({"NSTableViewDelegate"}, [](objc::Selector, auto) { return objc::Value(); });
  objc::send(objc::Value(box), "setMonobjcTableViewDelegate:", objc::Value(foreign));
  EXPECT_EQ(objc::send<objc::Id>(objc::Value(box), "tableViewDelegate"), foreign);
  driver.openComboBoxList(box);
  // The empty rectangle does not matter, since installation does not look at the dirty area.
  objc::send(objc::Value(box), "drawRect:", ns::Rect{});
  EXPECT_EQ(list()->tableView()->delegate(), foreign);
}

}  // namespace
