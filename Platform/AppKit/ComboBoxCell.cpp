/*
 * Lets a combo box's cell act as the data source of the list's table. The table asks the cell for
 * its row count and values, and the cell passes each question to its control view, keeping no
 * entries itself.
 */
#include "Platform/AppKit/ComboBoxCell.h"

#include "Platform/AppKit/ComboBox.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ComboBoxCell, "NSComboBoxCell",
           .alloc = objc::allocate<ComboBoxCell>,
           .superclass = "NSTextFieldCell",
           .protocols = {"NSTableViewDataSource"},
           .instanceMethods = {
               {"numberOfRowsInTableView:", &ComboBoxCell::numberOfRowsInTableView},
               {"tableView:objectValueForTableColumn:row:",
                [](const ComboBoxCell& self, const objc::Value&, const objc::Value&, std::int64_t row) {
                  // The table and column arguments are dropped, since a row's value does not
                  // depend on them.
                  return self.objectValueForRow(row);
                }},
           });

std::int64_t ComboBoxCell::numberOfRowsInTableView(const objc::Value&) const {
  NS_MAIN_THREAD_ONLY();
  const auto box = std::dynamic_pointer_cast<ComboBox>(controlView());
  return box ? box->numberOfItems() : 0;
}

objc::Value ComboBoxCell::objectValueForRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  const auto box = std::dynamic_pointer_cast<ComboBox>(controlView());
  // itemObjectValue raises for a bad index, so the row is checked first and gives nil instead:
  // with 9 entries, row 8 has a value and row 9 has none.
  if (!box || row < 0 || row >= box->numberOfItems()) return {};
  return box->itemObjectValue(row);
}

}  // namespace ns
