#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/AppKit/ComboBoxCell.h"
#include "Platform/AppKit/TextField.h"

namespace ns {
class ComboBoxWindow;
}

namespace ns {

// A text field with a list of entries to choose from (NSComboBox): its own entries, or with
// usesDataSource those its data source answers (NSComboBoxDataSource).
class ComboBox : public TextField {
 public:
  static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();
  static constexpr const char* willPopUpNotification = "NSComboBoxWillPopUpNotification";
  static constexpr const char* willDismissNotification = "NSComboBoxWillDismissNotification";

  explicit ComboBox(Rect frame = {}) : TextField(frame, ComboBoxCell::make()) {}
  static objc::Ref<ComboBox> make(Rect frame = {}) { return std::make_shared<ComboBox>(frame); }
  OBJC_OBJECT

  // A combo box's cell is a combo box cell: another text field cell is taken over into one.
  void setCell(objc::Ref<Cell> cell) override;

  // Editing the entries raises NSInternalInconsistencyException while a data source is in use;
  // an index past the entries raises NSRangeException.
  void addItem(const objc::Value& value);
  void addItems(const objc::Array& values);
  void insertItem(const objc::Value& value, std::int64_t index);
  void removeItem(const objc::Value& value);
  void removeItemAtIndex(std::int64_t index);
  void removeAllItems();
  const objc::Array& objectValues() const;

  std::int64_t numberOfItems() const;
  objc::Value itemObjectValue(std::int64_t index) const;
  std::int64_t indexOfItem(const objc::Value& value) const;

  // Choosing an entry shows its text in the field; -1 or an index past the entries deselects.
  void selectItemAtIndex(std::int64_t index);
  void deselectItemAtIndex(std::int64_t index);
  std::int64_t indexOfSelectedItem() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  objc::Value objectValueOfSelectedItem() const;

  bool usesDataSource() const { NS_MAIN_THREAD_ONLY(); return usesDataSource_; }
  void setUsesDataSource(bool uses) { NS_MAIN_THREAD_ONLY(); usesDataSource_ = uses; }
  objc::Id dataSource() const { NS_MAIN_THREAD_ONLY(); return dataSource_.lock(); }
  void setDataSource(const objc::Id& source) { NS_MAIN_THREAD_ONLY(); dataSource_ = source; }
  // The list, as the user opens it: the will-pop-up notification, then (in a window) a child
  // window of the class "NSComboBoxWindow" whose table shows the entries, with this box's cell as
  // the table's data source and the box as its delegate; the box is marked for display. Whether
  // the list shows.
  bool popUpList();
  // Closes the open list, choosing the entry of the index first when it names one: the
  // will-dismiss notification, and the child window goes.
  void dismissList(std::int64_t chosenIndex = -1);
  bool isListOpen() const { NS_MAIN_THREAD_ONLY(); return listOpen_; }
  // Scrolls the open list so that the entry is its first visible row.
  void scrollItemAtIndexToTop(std::int64_t index);

  // With completes and a data source, each key typed at the end of the text asks the source's
  // comboBox:completedString:; a longer answer replaces the text, the added part selected.
  bool completes() const { NS_MAIN_THREAD_ONLY(); return completes_; }
  void setCompletes(bool completes) { NS_MAIN_THREAD_ONLY(); completes_ = completes; }
  void beginEditing(const objc::Ref<Text>& editor) override;
  // In data-source mode each change of the text also selects the entry the source finds for it
  // (comboBox:indexOfItemWithStringValue:), or none.
  void textDidChangeCompleting(const objc::Ref<Notification>& notification);

  std::int64_t numberOfVisibleItems() const { NS_MAIN_THREAD_ONLY(); return visibleItems_; }
  void setNumberOfVisibleItems(std::int64_t count) { NS_MAIN_THREAD_ONLY(); visibleItems_ = count; }

 private:
  void checkOwnEntries(const char* selector) const;
  void checkIndex(std::int64_t index, std::int64_t count, const char* selector) const;
  void selectItemWithStringValue(const std::string& text);

  objc::Array items_;
  std::int64_t selected_ = -1;
  bool usesDataSource_ = false;
  bool completes_ = false;
  bool completing_ = false;
  // The text as the user last left it, to tell a key typed at the end from other changes.
  std::string typed_;
  objc::Weak<objc::Object> dataSource_;
  std::int64_t visibleItems_ = 5;
  bool listOpen_ = false;
  objc::Ref<ComboBoxWindow> list_;
};

}  // namespace ns
