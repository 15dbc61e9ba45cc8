#pragma once

#include <cstdint>

#include "Platform/AppKit/TextFieldCell.h"

namespace ns {

// A combo box's cell (NSComboBoxCell): it feeds the open list's table, one row per entry of the
// combo box it draws for (its control view).
class ComboBoxCell final : public TextFieldCell {
 public:
  static objc::Ref<ComboBoxCell> make() { return std::make_shared<ComboBoxCell>(); }
  OBJC_OBJECT

  // No rows and no values without a combo box to draw for.
  std::int64_t numberOfRowsInTableView(const objc::Value& tableView) const;
  objc::Value objectValueForRow(std::int64_t row) const;
};

}  // namespace ns
