/*
 * Registers ActionCell with the runtime as NSActionCell, under NSCell.
 */
#include "Platform/AppKit/ActionCell.h"

namespace ns {

OBJC_CLASS(ActionCell, "NSActionCell", .alloc = objc::allocate<ActionCell>, .superclass = "NSCell");

}  // namespace ns
