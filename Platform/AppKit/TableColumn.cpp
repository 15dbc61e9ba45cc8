/*
 * Registers the table column with the Objective-C runtime and holds the one setter that checks its
 * input.
 */
#include "Platform/AppKit/TableColumn.h"

#include <cmath>
#include <optional>

#include "Platform/ObjC/Registration.h"

namespace ns {

// The setters for identifier and title, and the initializer, go through lambdas that take an
// optional string: a missing one is stored as an empty string, since the C++ setters accept only
// real strings.
OBJC_CLASS(TableColumn, "NSTableColumn", .alloc = objc::allocate<TableColumn>,
           .instanceMethods = {
               {"initWithIdentifier:",
                [](TableColumn& self, const std::optional<std::string>& identifier) { self.setIdentifier(identifier.value_or("")); }},
               {"identifier", &TableColumn::identifier},
               {"setIdentifier:",
                [](TableColumn& self, const std::optional<std::string>& identifier) { self.setIdentifier(identifier.value_or("")); }},
               {"title", &TableColumn::title},
               {"setTitle:", [](TableColumn& self, const std::optional<std::string>& title) { self.setTitle(title.value_or("")); }},
               {"width", &TableColumn::width},
               {"setWidth:", &TableColumn::setWidth},
               {"sortDescriptorPrototype", &TableColumn::sortDescriptorPrototype},
               {"setSortDescriptorPrototype:", &TableColumn::setSortDescriptorPrototype},
               {"dataCell", &TableColumn::dataCell},
               {"setDataCell:", &TableColumn::setDataCell},
           });

void TableColumn::setWidth(double width) {
  NS_MAIN_THREAD_ONLY();
  // A refused width leaves the former one in place, which is 100 on a new column. Zero is
  // accepted; NaN and infinity fail the first test.
  if (std::isfinite(width) && width >= 0) width_ = width;
}

}  // namespace ns
