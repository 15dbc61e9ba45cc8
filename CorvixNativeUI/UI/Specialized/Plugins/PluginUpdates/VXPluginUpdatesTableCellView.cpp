/*
 * Registers the header cell as an NSTableCellView subclass whose warning image view can also be
 * read and set by selector.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesTableCellView.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXPluginUpdatesTableCellView, .superclass = "NSTableCellView",
         .instanceMethods = {{"imageViewWarning", &VXPluginUpdatesTableCellView::imageViewWarning},
                             {"setImageViewWarning:", &VXPluginUpdatesTableCellView::setImageViewWarning}});
