/*
 * Registers the table cell view with the Objective-C runtime as a subclass of NSView, mapping
 * selectors to the methods in its header.
 */
#include "Platform/AppKit/TableCellView.h"

namespace ns {

// awakeFromNib and prepareForReuse are virtual, so calls through these member pointers reach a C++
// subclass's override.
OBJC_CLASS(TableCellView, "NSTableCellView",
           .alloc = objc::allocate<TableCellView>,
           .superclass = "NSView",
           .instanceMethods = {
               {"textField", &TableCellView::textField},
               {"setTextField:", &TableCellView::setTextField},
               {"imageView", &TableCellView::imageView},
               {"setImageView:", &TableCellView::setImageView},
               {"objectValue", &TableCellView::objectValue},
               {"setObjectValue:", &TableCellView::setObjectValue},
               {"awakeFromNib", &TableCellView::awakeFromNib},
               {"prepareForReuse", &TableCellView::prepareForReuse},
           });

}  // namespace ns
