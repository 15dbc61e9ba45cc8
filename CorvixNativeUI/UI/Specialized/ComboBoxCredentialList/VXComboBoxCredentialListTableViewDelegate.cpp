/*
 * Answers a table view's questions about selecting, sizing and drawing rows by first turning the
 * row number into a list item. The three delegate methods share that lookup, which walks from the
 * table to its combo box and on to the credential list's data source. No state is kept between
 * calls, so each answer follows the data source as it is at that moment. A row that cannot be
 * resolved is treated as an ordinary one and its cell is left untouched.
 */
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListTableViewDelegate.h"

#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSource.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

using D = VXComboBoxCredentialListTableViewDelegate;

constexpr const char* baselineOffsetAttribute = ns::StringDrawing::baselineOffsetAttribute;

// The source may be the combo box itself or the cell drawn inside it; a cell leads back to its box
// through its control view. Anything else, null included, gives null.
objc::Ref<ns::ComboBox> comboBoxOf(const objc::Id& source) {
  if (const auto box = std::dynamic_pointer_cast<ns::ComboBox>(source)) return box;
  if (const auto cell = std::dynamic_pointer_cast<ns::Cell>(source))
    return std::dynamic_pointer_cast<ns::ComboBox>(cell->controlView());
  return nullptr;
}

}  // namespace

VX_CLASS(VXComboBoxCredentialListTableViewDelegate,
         .protocols = {"NSTableViewDelegate"},
         .instanceMethods = {
             {"tableView:shouldSelectRow:", &D::shouldSelectRow},
             {"tableView:heightOfRow:", &D::heightOfRow},
             {"tableView:willDisplayCell:forTableColumn:row:",
              [](const D& self, const objc::Ref<ns::TableView>& table, const objc::Value& cell, const objc::Value&,
                 std::int64_t row) { self.willDisplayCell(table, cell, row); }},
         });

// The row is checked against the item count on each call, because the table may ask about a row
// that the data source no longer has.
objc::Ref<VXComboBoxCredentialListDataSourceItem> D::itemForRow(std::int64_t row, const ns::TableView& table) {
  const auto box = comboBoxOf(table.dataSource());
  if (!box) return nullptr;
  const auto source = std::dynamic_pointer_cast<VXComboBoxCredentialListDataSource>(box->dataSource());
  if (!source || row < 0 || row >= source->numberOfItems()) return nullptr;
  return source->items()[static_cast<std::size_t>(row)];
}

// Only a resolved category refuses selection; an unresolved row stays selectable.
bool D::shouldSelectRow(const objc::Ref<ns::TableView>& table, std::int64_t row) const {
  const auto item = table ? itemForRow(row, *table) : nullptr;
  return !item || !item->isCategory();
}

double D::heightOfRow(const objc::Ref<ns::TableView>& table, std::int64_t row) const {
  const auto item = table ? itemForRow(row, *table) : nullptr;
  return item && item->isCategory() ? categoryRowHeight : regularRowHeight;
}

void D::willDisplayCell(const objc::Ref<ns::TableView>& table, const objc::Value& cell, std::int64_t row) const {
  const auto item = table ? itemForRow(row, *table) : nullptr;
  const objc::Id* object = cell.object();
  const auto textCell = object ? std::dynamic_pointer_cast<ns::TextFieldCell>(*object) : nullptr;
  if (!item || !textCell) return;
  const bool heading = item->isCategory();
  textCell->setEnabled(!heading);
  textCell->setTextColor(ns::Color::system(heading ? "disabledControlTextColor" : "controlTextColor"));
  // A larger negative offset pushes the text further down, so the heading sits lower in its
  // 26-point row than an entry does in its 23-point one.
  const double offset = heading ? categoryBaselineOffset : regularBaselineOffset;
  std::string text = item->name();
  if (!item->subtitle().empty()) text += " \u2192 " + item->subtitle();
  auto attributed = ns::AttributedString::make(text);
  const ns::Range all{0, attributed->length()};
  attributed->addAttribute(baselineOffsetAttribute, objc::Value(offset), all);
  if (!item->subtitle().empty()) {
    const auto nameLength = ns::text::utf16Length(item->name());
    // Ranges count UTF-16 units, not the bytes of the std::string. With name "Web" and subtitle
    // "root" the text has 10 units and the name 3, so the tail starts at 3 and covers 7: the
    // arrow, its blanks and the subtitle.
    const ns::Range tail{nameLength, attributed->length() - nameLength};
    attributed->addAttribute(ns::TextStorage::fontAttribute,
                             objc::Value(ns::Font::systemFont(ns::Font::smallSystemFontSize)), tail);
    attributed->addAttribute(ns::TextStorage::foregroundColorAttribute,
                             objc::Value(ns::Color::system("secondaryLabelColor")), tail);
  }
  auto paragraph = ns::ParagraphStyle::defaultParagraphStyle()->mutableCopy();
  paragraph->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  attributed->addAttribute(ns::ParagraphStyle::attributeName, objc::Value(paragraph), all);
  // The plain name goes in first and the attributed text last, since the later call decides what
  // the cell shows.
  textCell->setStringValue(item->name());
  textCell->setAttributedStringValue(attributed);
}
