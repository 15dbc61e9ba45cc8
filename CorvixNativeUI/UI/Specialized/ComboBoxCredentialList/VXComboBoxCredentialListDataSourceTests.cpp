/*
 * Checks the credential list from the inside out: the data source by itself, a box being typed
 * into, the open list with its rows, and finally who keeps the source and delegate alive. Most
 * tests share one small list of a heading and an entry, so that row 0 is never matched or picked
 * and row 1 is. Calls by selector check the Objective-C registration along with the behaviour.
 */
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSource.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListAdditions.h"
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListTableViewDelegate.h"
#include "Platform/AppKit/ComboBoxWindow.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Value;
using Source = VXComboBoxCredentialListDataSource;
using Item = Source::Item;
using Delegate = VXComboBoxCredentialListTableViewDelegate;

// The heading takes row 0 and the entry row 1; the row numbers in the tests below rely on this
// order.
Source::Items serverList() { return {Item::make("Servers", "", true), Item::make("Admin", "root", false)}; }

TEST(VXComboBoxCredentialListDataSourceTests, CompletionIgnoresCaseAndHeadingsAndKeepsTheNamesCapitals) {
  const auto source = Source::make(serverList());
  // The data source ignores the box, so an empty value stands in for it.
  const Value box;
  const struct {
    std::optional<std::string> typed;
    std::optional<std::string> completed;
  } cases[] = {
      {"aD", "Admin"}, {"ADMIN", "Admin"}, {"a", "Admin"}, {"se", std::nullopt}, {"Admins", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& test : cases)
    EXPECT_EQ(objc::send<std::optional<std::string>>(Value(source), "comboBox:completedString:", box, test.typed ? Value(*test.typed) : Value()),
              test.completed)
        << test.typed.value_or("(nil)");
  // The first name holds É as one code point, while the text typed below uses e and a combining
  // accent. Both lower-case to equivalent characters.
  const auto accented = Source::make({Item::make("\u00c9clair", "", false), Item::make("Ecru", "", false)});
  EXPECT_EQ(accented->completedString("e\u0301c"), "\u00c9clair") << "canonically equivalent characters are equal";
  // "Éclair" comes first in the list but is passed over, since é and e are different characters.
  EXPECT_EQ(accented->completedString("e"), "Ecru") << "a whole character, not the start of one";
}

TEST(VXComboBoxCredentialListDataSourceTests, TypingInTheBoxCompletesFromTheList) {
  UserDriver driver;
  const auto window = ns::Window::make({0, 0, 300, 100});
  window->makeKeyAndOrderFront();
  const auto box = VXComboBox::make({10, 10, 200, 24});
  window->contentView()->addSubview(box);
  box->setCompletes(true);
  vx_setCredentialListItems(*box, serverList());
  driver.typeKeys(box, "aD");
  EXPECT_EQ(box->currentEditor()->string(), "Admin");
  // The two typed letters are followed by the added "min", which is selected (position 2, length
  // 3) so that further typing replaces it.
  EXPECT_EQ(box->currentEditor()->selectedRange(), (ns::Range{2, 3}));
  EXPECT_EQ(box->indexOfSelectedItem(), 1) << "the completed entry is the chosen one";
  // With everything selected, the next keys replace the old text and do not extend it.
  box->currentEditor()->selectAll();
  driver.typeKeys(box, "se");
  EXPECT_EQ(box->currentEditor()->string(), "se") << "a heading completes nothing";
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
}

TEST(VXComboBoxCredentialListDataSourceTests, TheOpenListDrawsSizesAndPicksItsRowsThroughTheDelegate) {
  UserDriver driver;
  const auto window = ns::Window::make({0, 0, 300, 200});
  window->makeKeyAndOrderFront();
  const auto box = VXComboBox::make({10, 150, 200, 24});
  window->contentView()->addSubview(box);
  vx_setCredentialListItems(*box, serverList());
  driver.openComboBoxList(box);
  box->display();
  const auto list = std::dynamic_pointer_cast<ns::ComboBoxWindow>(box->comboBoxPopUpWindow());
  ASSERT_TRUE(list);
  const auto table = list->tableView();
  EXPECT_EQ(table->delegate(), box->tableViewDelegate());
  const auto feeding = std::dynamic_pointer_cast<ns::Cell>(table->dataSource());
  ASSERT_TRUE(feeding) << "the delegate finds the box through the list's data source, the box's cell";
  EXPECT_EQ(feeding, box->cell());
  EXPECT_EQ(feeding->controlView(), box);
  // A heading row is 26 high and an entry row 23.
  EXPECT_EQ(table->rectOfRow(0).height(), 26);
  EXPECT_EQ(table->rectOfRow(1).height(), 23);
  // Column 0, row 1; the last argument has the view made if it does not exist yet.
  const auto entry = std::dynamic_pointer_cast<ns::TextField>(table->viewAtColumn(0, 1, true));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->attributedStringValue()->string(), "Admin \u2192 root");
  // The top edge of the first text drawn by the field, or -1 if it draws none.
  const auto drawnTop = [](const objc::Ref<ns::TextField>& field) {
    const auto drawn = field->display();
    for (const auto& operation : drawn->operations())
      if (operation.kind == "text") return operation.rect.maxY();
    return -1.0;
  };
  // A plain label with the same text and frame gives the unshifted position, so the test does not
  // depend on font metrics.
  const auto unshifted = ns::TextField::makeLabel("Admin \u2192 root");
  unshifted->setFrame(entry->frame());
  EXPECT_DOUBLE_EQ(drawnTop(entry), drawnTop(unshifted) - 3) << "the entry drawn 3 points down";
  const auto heading = std::dynamic_pointer_cast<ns::TextField>(table->viewAtColumn(0, 0, true));
  ASSERT_TRUE(heading);
  EXPECT_FALSE(heading->cell()->isEnabled());
  driver.closeComboBoxList(box, 0);
  EXPECT_EQ(box->indexOfSelectedItem(), -1) << "a heading cannot be picked";
  // The first pick closed the list, so it is opened again for the entry.
  driver.openComboBoxList(box);
  box->display();
  driver.closeComboBoxList(box, 1);
  EXPECT_EQ(box->stringValue(), "Admin");
}

TEST(VXComboBoxCredentialListDataSourceTests, TheExactLookUpAndTheValuesCountHeadings) {
  const auto source = Source::make(serverList());
  EXPECT_EQ(source->numberOfItems(), 2);
  EXPECT_EQ(source->indexOfItemWithStringValue("Admin"), 1);
  // "admin" differs in case, "Adm" is only the start of a name, and "Servers" is a heading.
  for (const char* other : {"admin", "Adm", "Servers"}) EXPECT_EQ(source->indexOfItemWithStringValue(other), Source::notFound) << other;
  EXPECT_EQ(source->objectValueForItemAtIndex(0), "Servers");
  EXPECT_FALSE(source->objectValueForItemAtIndex(2));
  EXPECT_FALSE(source->objectValueForItemAtIndex(-1));
  const auto copied = objc::send<objc::Ref<Source>>(Value(source), "copyWithZone:", Value());
  EXPECT_NE(copied, source);
  // The addresses are compared, not the contents: both sources must point to the same vector.
  EXPECT_EQ(&copied->items(), &source->items()) << "a copy shares the immutable items";
  EXPECT_THROW(std::make_shared<Source>()->initWithItems(Value(objc::Array{Value("not an item")})), ns::Exception);
}

TEST(VXComboBoxCredentialListDataSourceTests, RowsAreSizedPickedAndDrawnAsHeadingsOrEntries) {
  const auto box = VXComboBox::make({0, 0, 200, 24});
  vx_setCredentialListItems(*box, serverList());
  const auto table = ns::TableView::make();
  // Here the box itself feeds the table, whereas in the open list its cell does; the delegate has
  // to find the items either way.
  table->setDataSource(box);
  const auto delegate = Delegate::make();
  EXPECT_EQ(delegate->heightOfRow(table, 0), 26);
  EXPECT_EQ(delegate->heightOfRow(table, 1), 23);
  // Row 9 lies past the two items and gets the height of an entry.
  EXPECT_EQ(delegate->heightOfRow(table, 9), 23) << "a row without an item";
  EXPECT_FALSE(delegate->shouldSelectRow(table, 0));
  EXPECT_TRUE(delegate->shouldSelectRow(table, 1));

  const auto entry = ns::TextFieldCell::make();
  objc::send(Value(delegate), "tableView:willDisplayCell:forTableColumn:row:", Value(table), Value(entry), Value(), 1);
  const auto text = entry->attributedStringValue();
  EXPECT_EQ(text->string(), "Admin \u2192 root");
  EXPECT_TRUE(entry->isEnabled());
  // A negative baseline offset lowers the text: 3 points for an entry, 7 for a heading.
  EXPECT_EQ(text->attribute("NSBaselineOffset", 0).doubleValue(), -3);
  // Position 8 is the "r" of "root": five letters, a space, the arrow and another space come
  // before it. The subtitle is set in the small system font.
  const auto font = text->attribute(ns::TextStorage::fontAttribute, 8);
  ASSERT_TRUE(font.object());
  EXPECT_EQ(std::dynamic_pointer_cast<ns::Font>(*font.object())->pointSize(), ns::Font::smallSystemFontSize);
  EXPECT_TRUE(text->attribute(ns::TextStorage::foregroundColorAttribute, 0).isNil()) << "the name keeps the cell's colour";
  EXPECT_EQ(entry->textColor(), ns::Color::system("controlTextColor"));

  const auto heading = ns::TextFieldCell::make();
  delegate->willDisplayCell(table, Value(heading), 0);
  EXPECT_EQ(heading->attributedStringValue()->string(), "Servers");
  EXPECT_FALSE(heading->isEnabled());
  EXPECT_EQ(heading->textColor(), ns::Color::system("disabledControlTextColor"));
  EXPECT_EQ(heading->attributedStringValue()->attribute("NSBaselineOffset", 0).doubleValue(), -7);
}

TEST(VXComboBoxCredentialListDataSourceTests, TheBoxHoldsItsListUntilSetToNothing) {
  const auto box = VXComboBox::make({0, 0, 200, 24});
  // Weak references, so that the test does not itself keep alive what the box is supposed to hold.
  objc::Weak<objc::Object> source, delegate;
  {
    objc::send(Value(box), "setCredentialListItems:", Value(objc::Array{Value(Item::make("Admin", "", false))}));
    source = box->dataSource();
    delegate = box->tableViewDelegate();
  }
  EXPECT_TRUE(box->usesDataSource());
  ASSERT_TRUE(source.lock()) << "the list outlives the caller's references";
  EXPECT_TRUE(delegate.lock());
  EXPECT_EQ(objc::send<objc::Value>(Value(box), "credentialListItems").array()->size(), 1u);

  // The string is rejected while the new list is being checked, before the box is touched.
  EXPECT_THROW(objc::send(Value(box), "setCredentialListItems:", Value(objc::Array{Value("x")})), ns::Exception);
  EXPECT_EQ(box->dataSource(), source.lock()) << "a bad list keeps the old one";

  objc::send(Value(box), "setCredentialListItems:", Value());
  EXPECT_FALSE(box->usesDataSource());
  // Both references have expired, so the box held the last ones and released them when the list
  // was cleared.
  EXPECT_FALSE(source.lock());
  EXPECT_FALSE(delegate.lock());
  EXPECT_TRUE(objc::send<objc::Value>(Value(box), "credentialListItems").isNil());
}

}  // namespace
