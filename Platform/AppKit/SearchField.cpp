/*
 * Registers NSSearchField under NSTextField, adding no methods of its own.
 */
#include "Platform/AppKit/SearchField.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(SearchField, "NSSearchField", .alloc = objc::allocate<SearchField>, .superclass = "NSTextField");
}  // namespace ns
