#pragma once

#include "Platform/AppKit/Cell.h"

namespace ns {

// A cell that acts for a control (NSActionCell), the base of the controls' own cells.
class ActionCell : public Cell {
 public:
  static objc::Ref<ActionCell> make() { return std::make_shared<ActionCell>(); }
  OBJC_OBJECT
};

}  // namespace ns
