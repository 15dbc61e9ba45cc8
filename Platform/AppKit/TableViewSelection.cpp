/*
 * Reads and changes the set of selected table rows, both for C++ callers and for messages sent to
 * NSTableView through the registered category. selectRowIndexes builds the new set aside and
 * compares it with the current one. Only a real difference is stored and told to the delegate.
 */
#include "Platform/AppKit/TableView.h"

#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::CategoryRegistration selection{{
    .className = "NSTableView",
    .instanceMethods = {
        {"allowsMultipleSelection", &TableView::allowsMultipleSelection},
        {"setAllowsMultipleSelection:", &TableView::setAllowsMultipleSelection},
        {"selectedRowIndexes", &TableView::selectedRowIndexes},
        {"selectRowIndexes:byExtendingSelection:", &TableView::selectRowIndexes},
    },
}};

}  // namespace

std::vector<std::int64_t> TableView::selectedRowIndexes() const {
  NS_MAIN_THREAD_ONLY();
  return {selectedRows_.begin(), selectedRows_.end()};
}

void TableView::selectRowIndexes(const std::vector<std::int64_t>& rows, bool byExtendingSelection) {
  NS_MAIN_THREAD_ONLY();
  std::set<std::int64_t> chosen = byExtendingSelection ? selectedRows_ : std::set<std::int64_t>{};
  std::int64_t last = byExtendingSelection ? selectedRow_ : -1;
  for (const auto row : rows) {
    if (row < 0 || row >= rows_ || !shouldSelectRow(row)) continue;
    // Without multiple selection each accepted row pushes out whatever was chosen before it, an
    // extended old selection included: {2, 4} leaves only 4.
    if (!allowsMultipleSelection_) chosen.clear();
    chosen.insert(row);
    last = row;
  }
  if (chosen.empty()) last = -1;
  if (chosen == selectedRows_ && last == selectedRow_) return;
  // Stored before the notification goes out, so a listener that asks for the selection gets the
  // new one.
  selectedRows_ = std::move(chosen);
  selectedRow_ = last;
  postNotificationToDelegate(self(), delegate(), "NSTableViewSelectionDidChangeNotification", "tableViewSelectionDidChange:");
}

}  // namespace ns
