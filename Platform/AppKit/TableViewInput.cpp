// What NSTableView does with the user's clicks and keys: selection, the action and the double
// action, the arrows and type-select.

#include <optional>
#include <string>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

constexpr std::uint16_t upArrowKeyCode = 126;
constexpr std::uint16_t downArrowKeyCode = 125;
constexpr const char* upArrowCharacter = "\xEF\x9C\x80";    // U+F700
constexpr const char* downArrowCharacter = "\xEF\x9C\x81";  // U+F701

// Either sign is enough: an event may bring the arrow's key code or just its character.
bool isUpArrow(const Event& event) { return event.keyCode() == upArrowKeyCode || event.characters() == upArrowCharacter; }
bool isDownArrow(const Event& event) {
  return event.keyCode() == downArrowKeyCode || event.characters() == downArrowCharacter;
}

// Characters a user reads: not control characters, not the private-use function keys.
bool typesText(const std::string& characters) {
  if (characters.empty()) return false;
  // UTF-8 bytes from 0x80 up would be negative where char is signed and would pass for control
  // characters without this cast. The first character alone decides for the whole string.
  const auto first = static_cast<unsigned char>(characters.front());
  if (first < 0x20 || first == 0x7f) return false;
  // These two-byte beginnings cover U+F700 to U+F73F and U+F740 to U+F77F in UTF-8.
  return characters.rfind("\xEF\x9C", 0) != 0 && characters.rfind("\xEF\x9D", 0) != 0;
}

const objc::CategoryRegistration inputSelectors{{
    .className = "NSTableView",
    .instanceMethods =
        {
            {"isEnabled", &TableView::isEnabled},
            {"setEnabled:", &TableView::setEnabled},
            {"target", &TableView::target},
            {"setTarget:", &TableView::setTarget},
            {"action", &TableView::action},
            {"setAction:", &TableView::setAction},
            {"doubleAction", &TableView::doubleAction},
            {"setDoubleAction:", &TableView::setDoubleAction},
            {"clickedRow", &TableView::clickedRow},
            {"clickedColumn", &TableView::clickedColumn},
            {"rowAtPoint:", &TableView::rowAtPoint},
            {"columnAtPoint:", &TableView::columnAtPoint},
            {"mouseDown:", &TableView::mouseDown},
            {"keyDown:", &TableView::keyDown},
            {"keyUp:", &TableView::keyUp},
            {"moveUp:", &TableView::moveUp},
            {"moveDown:", &TableView::moveDown},
        },
}};

}  // namespace

std::int64_t TableView::rowAtPoint(Point point) const {
  NS_MAIN_THREAD_ONLY();
  // A negative y has to be turned away before the division: the cast cuts towards zero, so -5 with
  // rows of 20 would come out as row 0.
  if (point.x < 0 || point.x >= bounds().width() || point.y < 0) return -1;
  const auto row = static_cast<std::int64_t>(point.y / rowHeight_);
  return row < rows_ ? row : -1;
}

std::int64_t TableView::columnAtPoint(Point point) const {
  NS_MAIN_THREAD_ONLY();
  if (point.x < 0 || point.x >= bounds().width()) return -1;
  double x = 0;
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    x += columns_[column]->width();
    // Points right of the last column's own width still belong to it, matching cellFrame, which
    // stretches that column to the edge. With two columns of 100 in a table 300 wide, x 99 is
    // column 0, and 100 and 250 are column 1. Without columns the answer is -1.
    if (point.x < x || column + 1 == columns_.size()) return static_cast<std::int64_t>(column);
  }
  return -1;
}

void TableView::mouseDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || !enabled_) return;
  // Selection and action run the delegate's and target's code, which may drop the last outside
  // reference to the table; this one holds it until the method returns.
  const auto keep = self();
  const Point point = convertPointFromView(event->locationInWindow(), nullptr);
  clickedRow_ = rowAtPoint(point);
  clickedColumn_ = clickedRow_ < 0 ? -1 : columnAtPoint(point);
  if (const auto shownIn = window()) shownIn->makeFirstResponder(std::static_pointer_cast<Responder>(self()));
  // A click outside the rows leaves the selection alone; selectRow(-1) would clear it.
  if (clickedRow_ >= 0) selectRow(clickedRow_);
  // The action goes out even when the click hit no row or a refused one, with clickedRow_ telling
  // the target which. A third click counts as double too, and a double click without a double
  // action sends nothing.
  const auto& selector = event->clickCount() >= 2 ? doubleAction_ : action_;
  if (selector && !selector->empty())
    Application::shared()->sendAction(objc::Selector(*selector), objc::Value(target()), objc::Value(self()));
}

void TableView::moveUp(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // With nothing selected the search starts at the last row. From row 3 with row 2 refused it
  // lands on row 1; when no row above is allowed, the selection stays. selectRow asks the delegate
  // once more about the row found.
  for (std::int64_t row = selectedRow_ < 0 ? rows_ - 1 : selectedRow_ - 1; row >= 0; --row)
    if (shouldSelectRow(row)) {
      selectRow(row);
      scrollRowToVisible(row);
      return;
    }
}

void TableView::moveDown(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // The mirror of moveUp: with nothing selected the search starts at row 0.
  for (std::int64_t row = selectedRow_ < 0 ? 0 : selectedRow_ + 1; row < rows_; ++row)
    if (shouldSelectRow(row)) {
      selectRow(row);
      scrollRowToVisible(row);
      return;
    }
}

// A delegate without the method counts as consent. The search string is passed as nil, since typed
// characters are not gathered from one key to the next.
bool TableView::askTypeSelect(const objc::Ref<Event>& event) const {
  const objc::Value delegate(this->delegate());
  if (delegate.isNil() || !objc::respondsToSelector(delegate, "tableView:shouldTypeSelectForEvent:withCurrentSearchString:"))
    return true;
  return objc::send<objc::Value>(delegate, "tableView:shouldTypeSelectForEvent:withCurrentSearchString:",
                                 objc::Value(self()), objc::Value(event), objc::Value())
      .boolValue();
}

void TableView::typeSelect(const std::string& characters) {
  const objc::Value delegate(this->delegate());
  if (delegate.isNil() || !objc::respondsToSelector(delegate, "tableView:typeSelectStringForTableColumn:row:")) return;
  const objc::Value column = columns_.empty() ? objc::Value() : objc::Value(columns_.front());
  // The search starts at row 0 for each key, so typing the same letter again finds the same row.
  // The comparison is by bytes and minds case, and a matching row the delegate refuses is passed
  // over for the next match.
  for (std::int64_t row = 0; row < rows_; ++row) {
    const auto text = objc::send<std::optional<std::string>>(delegate, "tableView:typeSelectStringForTableColumn:row:",
                                                             objc::Value(self()), column, row);
    if (text && text->rfind(characters, 0) == 0 && shouldSelectRow(row)) {
      selectRow(row);
      scrollRowToVisible(row);
      return;
    }
  }
}

void TableView::keyDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event) return;
  const auto keep = self();
  if (!enabled_) return View::keyDown(event);
  // Arrows are looked for before text, because typesText refuses their characters and they would
  // go on along the responder chain.
  if (isUpArrow(*event)) return moveUp(objc::Value(event));
  if (isDownArrow(*event)) return moveDown(objc::Value(event));
  if (!typesText(event->characters())) return View::keyDown(event);
  // A refused key ends here and is not passed along the responder chain.
  if (askTypeSelect(event)) typeSelect(event->characters());
}

void TableView::keyUp(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event) return;
  const auto keep = self();
  if (enabled_ && typesText(event->characters()) && !isUpArrow(*event) && !isDownArrow(*event)) {
    // The answer is dropped: on key-up the delegate is asked, but no row is selected.
    askTypeSelect(event);
    return;
  }
  View::keyUp(event);
}

}  // namespace ns
