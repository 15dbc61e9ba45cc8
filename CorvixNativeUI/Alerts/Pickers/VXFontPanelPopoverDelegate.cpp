/*
 * Expands the font popover's delegate protocol where the popover's full type is included.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXFontPanelPopoverDelegate.h"

#include "CorvixNativeUI/Alerts/Pickers/VXFontPanelPopover.h"

OBJC_PROTOCOL(VXFontPanelPopoverDelegate, VX_FONT_PANEL_POPOVER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
