// The sort orders of NSTableView and what its header's clicks do to them; column look-up and
// sizing.

#include <algorithm>
#include <optional>

#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Compares by key and direction, position by position, so separately made descriptors count as the
// same order. Two nulls match through the pointer test; a null beside a descriptor does not.
bool sameOrders(const TableView::SortDescriptors& a, const TableView::SortDescriptors& b) {
  return std::ranges::equal(a, b, [](const auto& x, const auto& y) {
    return x == y || (x && y && x->key() == y->key() && x->ascending() == y->ascending());
  });
}

objc::Array toArray(const TableView::SortDescriptors& descriptors) {
  objc::Array array;
  for (const auto& descriptor : descriptors) array.emplace_back(descriptor);
  return array;
}

const objc::CategoryRegistration sortingSelectors{{
    .className = "NSTableView",
    .instanceMethods =
        {
            {"sortDescriptors", [](const TableView& self) { return toArray(self.sortDescriptors()); }},
            {"setSortDescriptors:",
             [](TableView& self, const objc::Value& descriptors) {
               // Items that are not sort descriptors are dropped one by one. A value that is no
               // array leaves the list empty, which clears the table's orders.
               TableView::SortDescriptors list;
               if (const auto* array = descriptors.array())
                 for (const auto& item : *array)
                   if (const auto* object = item.object())
                     if (auto descriptor = std::dynamic_pointer_cast<SortDescriptor>(*object))
                       list.push_back(std::move(descriptor));
               self.setSortDescriptors(std::move(list));
             }},
            {"columnWithIdentifier:",
             [](const TableView& self, const std::optional<std::string>& identifier) {
               // A nil identifier matches no column, not even one whose identifier is empty.
               return identifier ? self.columnWithIdentifier(*identifier) : std::int64_t{-1};
             }},
            {"tableColumnWithIdentifier:",
             [](const TableView& self, const std::optional<std::string>& identifier) {
               return identifier ? self.tableColumnWithIdentifier(*identifier) : nullptr;
             }},
            {"sizeToFit", &TableView::sizeToFit},
            {"isGroupRow:", &TableView::isGroupRow},
        },
}};

}  // namespace

void TableView::setSortDescriptors(SortDescriptors descriptors) {
  NS_MAIN_THREAD_ONLY();
  // Nulls must go before anything is stored: clickHeaderOfColumn dereferences the entries of
  // sortDescriptors_ without testing them.
  std::erase(descriptors, nullptr);
  if (sameOrders(descriptors, sortDescriptors_)) return;
  // The new orders are in place before anyone is told, so a listener can read them from the table
  // while the message itself carries the former ones.
  auto former = std::exchange(sortDescriptors_, std::move(descriptors));
  // The data source is asked first and the delegate only if the data source does not respond. An
  // object serving as both therefore hears of a change once.
  for (const objc::Value& listener : {objc::Value(dataSource()), objc::Value(delegate())}) {
    if (listener.isNil() || !objc::respondsToSelector(listener, "tableView:sortDescriptorsDidChange:")) continue;
    objc::send(listener, "tableView:sortDescriptorsDidChange:", objc::Value(self()), objc::Value(toArray(former)));
    return;
  }
}

std::int64_t TableView::columnWithIdentifier(const std::string& identifier) const {
  NS_MAIN_THREAD_ONLY();
  // The first match wins when several columns share an identifier.
  const auto it = std::ranges::find_if(columns_, [&](const auto& column) { return column->identifier() == identifier; });
  return it == columns_.end() ? -1 : it - columns_.begin();
}

objc::Ref<TableColumn> TableView::tableColumnWithIdentifier(const std::string& identifier) const {
  NS_MAIN_THREAD_ONLY();
  const auto index = columnWithIdentifier(identifier);
  return index < 0 ? nullptr : columns_[static_cast<std::size_t>(index)];
}

void TableView::clickHeaderOfColumn(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  if (!enabled_ || index < 0 || index >= static_cast<std::int64_t>(columns_.size())) return;
  // The delegate's code runs in the middle of this method and may release the table or remove the
  // column; these two references keep both alive until the last message is sent.
  const auto keep = self();
  const auto column = columns_[static_cast<std::size_t>(index)];
  const auto tell = [&](const char* selector) {
    // Looked up again for each message, so a delegate replaced during the first one does not
    // receive the second.
    const objc::Value delegate(this->delegate());
    if (!delegate.isNil() && objc::respondsToSelector(delegate, selector))
      objc::send(delegate, selector, objc::Value(self()), objc::Value(column));
  };
  tell("tableView:mouseDownInHeaderOfTableColumn:");
  if (const auto& prototype = column->sortDescriptorPrototype()) {
    // Only the leading order is reversed by a click. With Name+ in front, a click on Name gives
    // Name-; a click on User then gives User+,Name-; another click on Name starts again from its
    // prototype, Name+,User+.
    const bool sameKey = !sortDescriptors_.empty() && sortDescriptors_.front()->key() == prototype->key();
    auto first = sameKey ? sortDescriptors_.front()->reversedSortDescriptor() : prototype;
    SortDescriptors orders{std::move(first)};
    // The clicked key's older entry is left out, as it now leads the list; the other orders keep
    // their sequence and serve as tie-breakers.
    for (const auto& descriptor : sortDescriptors_)
      if (descriptor->key() != prototype->key()) orders.push_back(descriptor);
    setSortDescriptors(std::move(orders));
  }
  tell("tableView:didClickTableColumn:");
}

void TableView::sizeToFit() {
  NS_MAIN_THREAD_ONLY();
  if (columns_.empty()) return;
  // Inside a clip view the visible width counts, otherwise the table's own.
  const auto clip = std::dynamic_pointer_cast<ClipView>(superview());
  const double width = clip ? clip->bounds().width() : bounds().width();
  double others = 0;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i) others += columns_[i]->width();
  // The last column takes what remains and never goes below zero: 400 wide with others of 100 and
  // 50 gives 250, while 120 wide gives 0.
  columns_.back()->setWidth(std::max(0.0, width - others));
  // Cell views that already exist are placed anew, since their frames were computed from the old
  // column width; empty slots are skipped.
  for (auto& [row, views] : rowViews_)
    for (std::size_t column = 0; column < views.size(); ++column)
      if (views[column]) views[column]->setFrame(cellFrame(static_cast<std::int64_t>(column), row));
}

}  // namespace ns
