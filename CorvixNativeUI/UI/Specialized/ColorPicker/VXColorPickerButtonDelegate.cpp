/*
 * Defines the protocol from the header's method list, with the button's full class included.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButtonDelegate.h"

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButton.h"

OBJC_PROTOCOL(VXColorPickerButtonDelegate, VX_COLOR_PICKER_BUTTON_DELEGATE_PROTOCOL, objc::ForeignAnswers);
