/*
 * Defines the colour row's delegate protocol from the method list in its header.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemViewDelegate.h"

#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemView.h"

OBJC_PROTOCOL(VXColorPickerMenuItemViewDelegate, VX_COLOR_PICKER_MENU_ITEM_VIEW_DELEGATE_PROTOCOL, objc::ForeignAnswers);
