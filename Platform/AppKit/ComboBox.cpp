/*
 * Keeps a combo box's entries and selection, opens and closes its list, and completes typed text.
 * Entry reads go through numberOfItems and itemObjectValue, which answer from items_ or ask the
 * data source depending on usesDataSource_, so selection, searching and the list's table work the
 * same in both modes. The edit methods work on items_ alone and keep selected_ pointing at the
 * same entry. popUpList and dismissList form a pair around listOpen_ and list_, while beginEditing
 * and textDidChangeCompleting share typed_ to tell typing from deleting.
 */
#include "Platform/AppKit/ComboBox.h"

#include <fmt/format.h>

#include "Platform/AppKit/ComboBoxWindow.h"
#include "Platform/AppKit/Text.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::ProtocolRegistration dataSourceProtocol{{
    .name = "NSComboBoxDataSource",
    .selectors = {"numberOfItemsInComboBox:", "comboBox:objectValueForItemAtIndex:", "comboBox:indexOfItemWithStringValue:",
                  "comboBox:completedString:"},
}};

// The text change selector is bound to textDidChangeCompleting, which calls the inherited
// textDidChange itself, so a change message sent through the runtime gets both the field's
// handling and completion.
std::vector<objc::MethodDef> comboBoxMethods() {
  using C = ComboBox;
  return {
      {"addItemWithObjectValue:", &C::addItem},
      {"addItemsWithObjectValues:", &C::addItems},
      {"insertItemWithObjectValue:atIndex:", &C::insertItem},
      {"removeItemWithObjectValue:", &C::removeItem},
      {"removeItemAtIndex:", &C::removeItemAtIndex},
      {"removeAllItems", &C::removeAllItems},
      {"objectValues", &C::objectValues},
      {"numberOfItems", &C::numberOfItems},
      {"itemObjectValueAtIndex:", &C::itemObjectValue},
      {"indexOfItemWithObjectValue:", &C::indexOfItem},
      {"selectItemAtIndex:", &C::selectItemAtIndex},
      {"deselectItemAtIndex:", &C::deselectItemAtIndex},
      {"indexOfSelectedItem", &C::indexOfSelectedItem},
      {"objectValueOfSelectedItem", &C::objectValueOfSelectedItem},
      {"usesDataSource", &C::usesDataSource},
      {"setUsesDataSource:", &C::setUsesDataSource},
      {"dataSource", &C::dataSource},
      {"setDataSource:", &C::setDataSource},
      {"numberOfVisibleItems", &C::numberOfVisibleItems},
      {"setNumberOfVisibleItems:", &C::setNumberOfVisibleItems},
      {"scrollItemAtIndexToTop:", &C::scrollItemAtIndexToTop},
      {"completes", &C::completes},
      {"setCompletes:", &C::setCompletes},
      {"textDidChange:", &C::textDidChangeCompleting},
  };
}

}  // namespace

OBJC_CLASS(ComboBox, "NSComboBox", .alloc = objc::allocate<ComboBox>, .superclass = "NSTextField",
           .instanceMethods = comboBoxMethods(),
           .classMethods = {{"cellClass", []() { return objc::Value(objc::getClass("NSComboBoxCell")); }}});

// Keeps the cell a ComboBoxCell, because the open list uses it as its table's data source. A
// different cell has its state copied into a new one, and null gets a fresh cell.
void ComboBox::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  if (cell && !std::dynamic_pointer_cast<ComboBoxCell>(cell)) {
    auto taken = ComboBoxCell::make();
    taken->copyState(*cell);
    cell = std::move(taken);
  }
  TextField::setCell(cell ? std::move(cell) : ComboBoxCell::make());
}

void ComboBox::checkOwnEntries(const char* selector) const {
  NS_MAIN_THREAD_ONLY();
  if (usesDataSource_)
    throw Exception("NSInternalInconsistencyException",
                    fmt::format("*** -[NSComboBox {}]: this method is not valid while using a data source", selector));
}

// The count is an exclusive upper bound: with 3 entries, 0 to 2 pass and 3 raises.
void ComboBox::checkIndex(std::int64_t index, std::int64_t count, const char* selector) const {
  NS_MAIN_THREAD_ONLY();
  if (index < 0 || index >= count)
    throw Exception("NSRangeException",
                    fmt::format("*** -[NSComboBox {}]: index {} beyond bounds of {} items", selector, index, count));
}

void ComboBox::addItem(const objc::Value& value) {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("addItemWithObjectValue:");
  items_.push_back(value);
}

void ComboBox::addItems(const objc::Array& values) {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("addItemsWithObjectValues:");
  items_.insert(items_.end(), values.begin(), values.end());
}

void ComboBox::insertItem(const objc::Value& value, std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("insertItemWithObjectValue:atIndex:");
  // One more than the size is allowed, so an index equal to the size appends.
  checkIndex(index, std::int64_t(items_.size()) + 1, "insertItemWithObjectValue:atIndex:");
  items_.insert(items_.begin() + index, value);
  // An entry inserted at or before the selected one pushes it up: selection 1 becomes 2 after an
  // insert at 0. With no selection, -1 is below every valid index and stays.
  if (selected_ >= index) ++selected_;
}

void ComboBox::removeItem(const objc::Value& value) {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("removeItemWithObjectValue:");
  // Takes out the first equal entry only; a value that is not found changes nothing.
  if (const auto index = indexOfItem(value); index != notFound) removeItemAtIndex(index);
}

void ComboBox::removeItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("removeItemAtIndex:");
  checkIndex(index, std::int64_t(items_.size()), "removeItemAtIndex:");
  items_.erase(items_.begin() + index);
  // Removing the chosen entry clears the selection but leaves the field's text. Removing an
  // earlier one shifts the index down, so 4 becomes 3 after removing entry 1.
  if (selected_ == index)
    selected_ = -1;
  else if (selected_ > index)
    --selected_;
}

void ComboBox::removeAllItems() {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("removeAllItems");
  items_.clear();
  selected_ = -1;
}

const objc::Array& ComboBox::objectValues() const {
  NS_MAIN_THREAD_ONLY();
  checkOwnEntries("objectValues");
  return items_;
}

std::int64_t ComboBox::numberOfItems() const {
  NS_MAIN_THREAD_ONLY();
  if (!usesDataSource_) return std::int64_t(items_.size());
  const auto source = dataSource();
  // A source that is gone or does not implement the count gives zero entries, which makes every
  // index out of range for the callers.
  if (!source || !objc::respondsToSelector(objc::Value(source), "numberOfItemsInComboBox:")) return 0;
  return objc::send<std::int64_t>(objc::Value(source), "numberOfItemsInComboBox:", self());
}

objc::Value ComboBox::itemObjectValue(std::int64_t index) const {
  NS_MAIN_THREAD_ONLY();
  // This check also covers a missing data source: the count is then 0, so it raises before the
  // source is used below.
  checkIndex(index, numberOfItems(), "itemObjectValueAtIndex:");
  if (!usesDataSource_) return items_[std::size_t(index)];
  const auto source = dataSource();
  if (!objc::respondsToSelector(objc::Value(source), "comboBox:objectValueForItemAtIndex:")) return {};
  return objc::send<objc::Value>(objc::Value(source), "comboBox:objectValueForItemAtIndex:", self(), index);
}

// Searches in order with isEqual: and returns the first match. In data source mode each step asks
// the source again, for the count as well as the value.
std::int64_t ComboBox::indexOfItem(const objc::Value& value) const {
  NS_MAIN_THREAD_ONLY();
  const auto count = numberOfItems();
  for (std::int64_t i = 0; i < count; ++i)
    if (objc::send<bool>(itemObjectValue(i), "isEqual:", value)) return i;
  return notFound;
}

void ComboBox::selectItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // Unlike itemObjectValue, a bad index here does not raise; it deselects and leaves the text as
  // it was.
  if (index < 0 || index >= numberOfItems()) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  setStringValue(objc::description(itemObjectValue(index)));
}

void ComboBox::deselectItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  if (index == selected_) selected_ = -1;
}

objc::Value ComboBox::objectValueOfSelectedItem() const {
  NS_MAIN_THREAD_ONLY();
  // A data source may have shrunk since the choice was made, so the index is checked again and a
  // stale one gives nil instead of an exception.
  return selected_ < 0 || selected_ >= numberOfItems() ? objc::Value() : itemObjectValue(selected_);
}

}  // namespace ns

namespace ns {

bool ComboBox::popUpList() {
  NS_MAIN_THREAD_ONLY();
  if (listOpen_) return list_ != nullptr;
  // Holds a reference to the box so that it outlives whatever notification observers do;
  // dismissList does the same.
  const auto keep = self();
  // Set before the notification, so an observer that calls popUpList again returns early instead
  // of opening a second list.
  listOpen_ = true;
  NotificationCenter::defaultCenter()->post(willPopUpNotification, objc::Value(self()));
  setNeedsDisplay(true);
  const auto parent = window();
  // Without a window there is nothing to attach to, yet the list still counts as open, so a later
  // dismissList sends its notification.
  if (!parent) return false;
  // The count is read after the notification, so entries an observer adds are included. With 9
  // entries and the default of 5 the list is 5 rows high; with 2 entries it is 2.
  list_ = ComboBoxWindow::make(frame().width(), std::min(numberOfItems(), visibleItems_), cell(), self());
  parent->addChildWindow(list_, View::WindowOrdering::above);
  list_->orderFront();
  return true;
}

void ComboBox::dismissList(std::int64_t chosenIndex) {
  NS_MAIN_THREAD_ONLY();
  if (!listOpen_) return;
  const auto keep = self();
  // A pick honours the list's delegate (a heading, say, cannot be picked).
  if (chosenIndex >= 0 && chosenIndex < numberOfItems() && (!list_ || list_->tableView()->shouldSelectRow(chosenIndex)))
    selectItemAtIndex(chosenIndex);
  // Sent after the choice is made, so observers already read the new index and text, while
  // isListOpen still answers true.
  NotificationCenter::defaultCenter()->post(willDismissNotification, objc::Value(self()));
  listOpen_ = false;
  // list_ is cleared before the window closes, so code run by the closing finds no list on the
  // box.
  if (const auto list = std::exchange(list_, nullptr)) list->close();
}

void ComboBox::scrollItemAtIndexToTop(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  if (!list_) return;
  const Rect row = list_->tableView()->rectOfRow(index);
  // A row that does not exist has an empty rectangle, and the list then stays where it is.
  if (row.height() > 0) list_->scrollView()->contentView()->scrollToPoint({0, row.origin.y});
}

// Moves only selected_ and never sets the field's text, so it cannot overwrite what the user is
// typing.
void ComboBox::selectItemWithStringValue(const std::string& text) {
  const auto source = dataSource();
  if (!usesDataSource_ || !source || !objc::respondsToSelector(objc::Value(source), "comboBox:indexOfItemWithStringValue:"))
    return;
  const auto index = objc::send<std::int64_t>(objc::Value(source), "comboBox:indexOfItemWithStringValue:", self(), text);
  // A not-found answer, whether negative or the huge notFound, falls outside the range and becomes
  // -1.
  selected_ = index >= 0 && index < numberOfItems() ? index : -1;
}

void ComboBox::beginEditing(const objc::Ref<Text>& editor) {
  NS_MAIN_THREAD_ONLY();
  TextField::beginEditing(editor);
  // Starts the comparison from the text already present, so that deleting from its end as the
  // first edit is recognised as a deletion.
  typed_ = editor ? editor->string() : std::string();
}

void ComboBox::textDidChangeCompleting(const objc::Ref<Notification>& notification) {
  NS_MAIN_THREAD_ONLY();
  textDidChange(notification);
  const objc::Id* object = notification ? notification->object().object() : nullptr;
  const auto editor = object ? std::dynamic_pointer_cast<Text>(*object) : nullptr;
  // completing_ stops a change made by the completion below from asking for another completion.
  if (!editor || completing_) return;
  const std::string text = editor->string();
  selectItemWithStringValue(text);
  // Selection ranges count UTF-16 units, not the bytes of the string, so the caret is compared
  // with this length and not with text.size().
  const std::size_t typedLength = text::utf16Length(text);
  // A key typed at the end leaves the caret there; what is left after deleting from the end
  // (the text a prefix of what it was) asks nothing.
  const bool erased = text.size() <= typed_.size() && typed_.starts_with(text);
  const bool typedAtEnd = editor->selectedRange() == Range{typedLength, 0} && !erased;
  // Recorded before the early returns, so the next change is compared with the latest text even
  // when no completion is asked for.
  typed_ = text;
  const auto source = dataSource();
  if (!completes_ || !usesDataSource_ || !typedAtEnd || !source ||
      !objc::respondsToSelector(objc::Value(source), "comboBox:completedString:"))
    return;
  const auto completion =
      objc::send<std::optional<std::string>>(objc::Value(source), "comboBox:completedString:", self(), text);
  if (!completion || text::utf16Length(*completion) <= typedLength) return;
  completing_ = true;
  selectItemWithStringValue(*completion);
  editor->setString(*completion);
  // Selects just the added part, so the next key replaces it: "aD" completed to "Admin" selects 3
  // units from position 2.
  editor->setSelectedRange({typedLength, text::utf16Length(*completion) - typedLength});
  completing_ = false;
  // Remembers the completed text, so that deleting the selected "min" leaves "Ad", a prefix of
  // "Admin", and is taken as a deletion rather than completed again.
  typed_ = *completion;
}

}  // namespace ns
