/*
 * Instantiates the delegate protocol from its method table, with the full button type included.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPanelButtonDelegate.h"

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPanelButton.h"

OBJC_PROTOCOL(VXColorPanelButtonDelegate, VX_COLOR_PANEL_BUTTON_DELEGATE_PROTOCOL, objc::ForeignAnswers);
